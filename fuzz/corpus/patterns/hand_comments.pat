SNNS pattern definition file V3.2
generated at Mon Apr 14 16:20:31 1997

# a base written by hand: comment lines and empty lines between vectors

No. of patterns : 3
No. of input units : 4
No. of output units : 2

# Input pattern 1:
0 1 0.5 -0.25

# Output pattern 1:
1 0
# Input pattern 2, split over two lines:
1 1
0 0
# Output pattern 2, with numbers after its last value:
0 1 7 7 7

# Input pattern 3:
1e-07 -3 2.5e+09 0
# Output pattern 3:
0.125 -0.125
