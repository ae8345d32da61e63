SNNS pattern definition file V4.2
No. of patterns : 3
No. of input units : 1
No. of output units : 1
No. of classes : 2

0
1
  #first
1
0
# Class:
<sans classe>
0.5
0.25
	#first
