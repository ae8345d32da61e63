SNNS pattern definition file V3.2
generated at fev 1997

No. of patterns : 4
No. of input units : 2
No. of output units : 1

# Input pattern no. 1 :
0.5 -1.25
# Output pattern no. 1 :
3
# Input pattern no. 2 :
1e-07 -0.0625
# Output pattern no. 2 :
12345.6
# Input pattern no. 3 :
0 2.5e+09
# Output pattern no. 3 :
0.5
# Input pattern no. 4 :
-1.25 3
# Output pattern no. 4 :
1e-07
