setAttr -s 3 ".ed";
setAttr -s 3 ".fc";
setAttr ".fc[0:1]"
f 3 0 1 -3

f 4 0 1 2 3
setAttr ".x" 1;
SETATTR ".FC[2]"
  f 3 1-2 +3 -0
