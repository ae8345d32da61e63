SNNS pattern definition file V3.2
generated at Mon Apr 25 17:46:52 1994


No. of patterns : 3
No. of input units : 2

# Input pattern 1:
0.5 0.25
# Input pattern 2:
1 0
# Input pattern 3:
0 1
