SNNS pattern definition file V3.2
generated at fev 1997

No. of patterns : 3
No. of input units : 12
No. of output units : 3

# Input pattern no. 1 :
0.5 -1.25 3 1e-07 -0.0625 12345.6 0 2.5e+09 0.5 -1.25 3 1e-07
# Output pattern no. 1 :
-0.0625 12345.6 0
# Input pattern no. 2 :
2.5e+09 0.5 -1.25 3 1e-07 -0.0625 12345.6 0 2.5e+09 0.5 -1.25 3
# Output pattern no. 2 :
1e-07 -0.0625 12345.6
# Input pattern no. 3 :
0 2.5e+09 0.5 -1.25 3 1e-07 -0.0625 12345.6 0 2.5e+09 0.5 -1.25
# Output pattern no. 3 :
3 1e-07 -0.0625
