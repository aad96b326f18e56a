//Maya ASCII
	setAttr -s 8 ".vt";
	setAttr ".vt[0:7]"
 0 0 0 1 0 0 1 1 0 0 1 0 0 0 1 1 0 1 1 1 1 0 1 1;
	setAttr -s 12 ".ed";
	setAttr ".ed[0:11]"
 0 3 0 3 2 0 2 1 0 1 0 0 4 5 0 5 6 0 6 7 0 7 4 0 1 5 0 4 0 0 2 6 0 7 3 0;
	setAttr -s 6 ".fc";
	setAttr ".fc[0:5]" -type "polyFaces"
 f 4 0 1 2 3 f 4 4 5 6 7 f 4 -4 8 -5 9 f 4 -3 10 -6 -9 f 4 -2 11 -7 -11 f 4 -1 -10 -8 -12;
// End of test.ma
