//Maya ASCII 2012 scene
createNode transform -n "pPlane1";
	setAttr ".t" -type "double3" 1 2 3 ;
	setAttr ".tx" 5;
createNode mesh -n "pPlaneShape1" -p "pPlane1";
	setAttr -s 9 ".uvst[0].uvsp";
	setAttr -s 12 ".ed";
	setAttr -s 4 ".fc";
	setAttr ".fc[0:3]" -type "polyFaces"
		f 4 0 1 2 3
		mu 0 4 0 1 4 3
		f 4 4 5 6 -2
		mu 0 4 1 2 5 4
		f 4 -3 7 8 9
		mu 0 4 3 4 7 6
		f 3 -7 10 -9
		mu 0 3 4 5 7;
	setAttr ".cd" -type "dataPolyComponent" Index_Data Edge 0 ;
// End of quads.ma
after
