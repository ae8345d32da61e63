SNNS pattern definition file V4.2
generated at Mon Apr 25 17:46:52 1994


No. of patterns : 1
No. of input units : 2
No. of output units : 0
No. of variable input dimensions : 1
Maximum input dimensions : [ 3 ]
No. of variable output dimensions : 0

# Input pattern 1: [ 3 ]
0 1
1 1
0 0
