SNNS pattern definition file V3.2
generated at fev 1997

No. of patterns : 2
No. of input units : 1
No. of output units : 1

# Input pattern no. 1 :
0.5
# Output pattern no. 1 :
1
# Input pattern no. 2 :
-0.5
# Output pattern no. 2 :
0
