SNNS pattern definition file V1.4
generated at Mon Apr 25 17:46:52 1994


No. of patterns     : 2
No. of input units  : 2
No. of output units : 1

#1
0 1
1
#2
1 1
0
