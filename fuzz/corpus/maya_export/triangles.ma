	setAttr -s 4 ".vt";
	setAttr ".vt[0:3]"
 0 0 0 1 0 0 0 1 0 1 1 .5;
	setAttr -s 5 ".ed";
	setAttr ".ed[0:4]"
 0 1 0 1 2 0 2 0 0 1 3 0 3 2 0;
	setAttr ".uvst[0].uvsn" -type "string" "map1";setAttr -s 3 ".uvst[0].uvsp";
	setAttr ".uvst[0].uvsp[0:2]" -type "float2"
 0 0 1 0 0 1;
	setAttr -s 2 ".fc";
	setAttr ".fc[0:1]" -type "polyFaces"
 f 3 0 1 2 mu 0 3 0 1 2 f 3 3 4 -2 mu 0 3 1 2 -1;
