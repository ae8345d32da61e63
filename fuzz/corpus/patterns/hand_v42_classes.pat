SNNS pattern definition file V4.2
generated at Mon Apr 25 17:46:52 1994


No. of patterns : 3
No. of input units : 2
No. of output units : 1
No. of classes : 2
Class redistribution : [ 1 2 ]

# Input pattern 1:
0 1
# Output pattern 1:
1
# Class:
yes
# Input pattern 2:
1 1
# Output pattern 2:
0
# Class:
no
# Input pattern 3:
0 0
# Output pattern 3:
0
# Class:
no
