//Maya ASCII 2012 scene
createNode transform -n "mesh1";
	setAttr ".r" -type "double3" 0 90 0;
	setAttr ".rx" 5;
createNode mesh -n "meshShape1" -p "mesh1";
	setAttr -s 6 ".vt";
	setAttr ".vt[0:5]"
 0 0 0 1 0 0 2 0 0 0 1 0 1 1 0 2 1 0;
	setAttr -s 7 ".ed";
	setAttr ".ed[0:6]"
 0 1 0 1 4 0 4 3 0 3 0 0 1 2 0 2 5 0 5 4 0;
	setAttr -s 2 ".fc";
	setAttr ".fc[0]"
 f 4 0 1 2 3
setAttr ".fc[1]"
f 4 4 5 6 -2;
// End of test.ma
