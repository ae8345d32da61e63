SNNS pattern definition file V3.2
generated at fev 1997

No. of patterns : 0
No. of input units : 2
No. of output units : 1

