SNNS pattern definition file V3.2
generated at fev 1997

No. of patterns : 5
No. of input units : 2
No. of output units : 1

# Input pattern no. 1 :
0 1
# Output pattern no. 1 :
1
# the file ends before the five patterns it announces
