// The script that loads the sent OBJ files into Photoshop, and the two
// coordinate fix-ups on the way there.
#include "FixUps.h"
#include "Load3DMeshScript.h"
#include "TextMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The part of each entry's block between its layerName line and its putPath line. The script looks
// for a layer of that name in the active document first, then in every open document for a 3D
// layer, and removes a found layer and activates its document; without one it adds a 1120 by 840
// document. The comparison is byte exact, so the trailing blanks after some braces must stay.
const char* const kBlockMiddle = R"(  var existingDoc = undefined;
  var existingLayer = undefined;
  if (isDefined(app) && (app.documents.length != 0)) {
    existingLayer = findLayerFromName(layerName, app.activeDocument);
    if (isUndefined(existingLayer)) {
      for (var i = 0; i < app.documents.length; ++i) { var doc = app.documents[i];
        var layer = findLayerFromName(layerName, doc);
        if (isDefined(layer) && (layer.kind == LAYER3D)) { 
          existingLayer = layer
          existingDoc = doc
          break;
        }
      }
    } else {
      existingDoc = app.activeDocument
    }
  }
  if (isUndefined(existingLayer)) {
    existingDoc = app.documents.add( 1120, 840);
  } else {
    existingLayer.remove();
    app.activeDocument = existingDoc;
  }
  var actiondesc = new ActionDescriptor();
  var actionlist = new ActionList();
)";

// Closes each entry's block, trailing blank after the brace included; every block ends with the
// same two actions.
const char* const kBlockEnd = R"(  actiondesc.putList( idfileList, actionlist );
  executeAction( idadd3DLayerFromFile, actiondesc, DialogModes.NO );
} 
)";

// The whole expected script: the fixed head, one block per entry, then the tail that restores the
// ruler units and brings Photoshop to the front.
std::string expectedScript() {
    std::string s = R"(#target photoshop
var originalRulerUnits = app.preferences.rulerUnits;
app.preferences.rulerUnits = Units.PIXELS;

function isUndefined(x) { return x == undefined; }
function isDefined(x) { return x != undefined; }

function findLayerFromName(name, doc) { 
  if (isDefined(doc) && isDefined(doc.artLayers)) { 
    for(var i=0; i<doc.artLayers.length; i++) {
      var layer = doc.artLayers[i]
      if (layer.name == name)
        return layer;
    }
  }
}

var idadd3DLayerFromFile = stringIDToTypeID( "add3DLayerFromFile" );
var idfileList = stringIDToTypeID( "fileList" );
)";
    // The layer name comes from the entry's last path component, with its quotes written escaped
    // inside the script string.
    s += "{ \n  var layerName = \"Big \\\"Sphere\\\"\";\n";
    s += kBlockMiddle;
    // The OBJ path is written as a script string, so each backslash is doubled and each quote
    // escaped.
    s += "  actionlist.putPath( new File( "
         "\"C:\\\\Qev Objects\\\\Big \\\"Sphere\\\".obj\" ) );\n";
    s += kBlockEnd;
    // The second entry ends in a backslash, so its layer name is empty and its file is just ".obj"
    // in that folder.
    s += "{ \n  var layerName = \"\";\n";
    s += kBlockMiddle;
    s += "  actionlist.putPath( new File( \"C:\\\\Qev Objects\\\\.obj\" ) );\n";
    s += kBlockEnd;
    s += "app.preferences.rulerUnits = originalRulerUnits\napp.bringToFront();\n";
    return s;
}

TEST(PhotoshopScript, TwoEntriesWithBackslashPathsByteExact) {
    const std::string script =
        buildLoad3DMeshScript({"C:\\Qev Objects\\Big \"Sphere\"", "C:\\Qev Objects\\"},
                              {"C:\\Qev Objects\\Big \"Sphere\".obj", "C:\\Qev Objects\\.obj"});
    EXPECT_EQ(script, expectedScript());
    std::string onDisk;
    // appendTextModeBytes gives the bytes as a text-mode file would hold them, and the loop checks
    // that each LF has a CR before it; the first byte is '#', so onDisk[i - 1] never reads before
    // the start, and 83 pins the number of line ends.
    appendTextModeBytes(onDisk, script.data(), script.size());
    size_t lines = 0;
    for (size_t i = 0; i < onDisk.size(); ++i)
        if (onDisk[i] == '\n') {
            ++lines;
            EXPECT_EQ(onDisk[i - 1], '\r');
        }
    EXPECT_EQ(lines, 83u);
}

// With no entries the head's last line is followed directly by the tail, and no block opening "\n{
// \n" appears anywhere.
TEST(PhotoshopScript, NoEntriesGivesHeadAndTail) {
    const std::string script = buildLoad3DMeshScript({}, {});
    const std::string joint = "var idfileList = stringIDToTypeID( \"fileList\" );\n"
                              "app.preferences.rulerUnits = originalRulerUnits\n"
                              "app.bringToFront();\n";
    ASSERT_GE(script.size(), joint.size());
    EXPECT_EQ(script.substr(script.size() - joint.size()), joint);
    EXPECT_EQ(script.find("\n{ \n"), std::string::npos);
}

// The name is the text after the last slash or backslash, whichever kind it is; a trailing
// separator or an empty entry gives an empty name.
TEST(PhotoshopScript, LayerNames) {
    const struct {
        const char* entry;
        const char* name;
    } cases[] = {{"Sphere", "Sphere"},
                 {"C:/Objects/Sphere", "Sphere"},
                 {"C:\\Objects\\Cube", "Cube"},
                 {"C:\\Objects/Mixed\\Torus", "Torus"},
                 {"C:/Objects/", ""},
                 {"C:\\Objects\\", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(layerNameOf(c.entry), c.name) << c.entry;
}

// Both y and z are negated and x is kept: (1.5, 0, -2) becomes (1.5, -0, 2). The signbit checks
// show a true negation, since 0 - 0 would give +0 rather than -0; a second call brings back the
// first values.
TEST(FixUps, FlipVerticesYZIsAHalfTurnAndItsOwnInverse) {
    MVArray<MVVec3> v;
    v.resize(2, MVVec3());
    v.at(0).c[0] = 1.5f;
    v.at(0).c[1] = 0.0f;
    v.at(0).c[2] = -2.0f;
    v.at(1).c[0] = -0.0f;
    v.at(1).c[1] = 3.0f;
    v.at(1).c[2] = 0.25f;
    flipVerticesYZ(v);
    EXPECT_EQ(v.at(0).c[0], 1.5f);
    EXPECT_TRUE(std::signbit(v.at(0).c[1]));
    EXPECT_EQ(v.at(0).c[2], 2.0f);
    EXPECT_TRUE(std::signbit(v.at(1).c[0]));
    EXPECT_EQ(v.at(1).c[1], -3.0f);
    EXPECT_EQ(v.at(1).c[2], -0.25f);
    flipVerticesYZ(v);
    EXPECT_FALSE(std::signbit(v.at(0).c[1]));
    EXPECT_EQ(v.at(0).c[2], -2.0f);
    EXPECT_EQ(v.at(1).c[1], 3.0f);
    MVArray<MVVec3> empty;
    flipVerticesYZ(empty);
    EXPECT_EQ(empty.size(), 0);
}

// Each v becomes 1 - v, with u untouched: 0.25 gives 0.75, 1 gives 0, -0.5 gives 1.5 and 0 gives
// 1, so values outside 0 to 1 stay outside.
TEST(FixUps, FlipTextureVNeitherClampsNorWraps) {
    const float in[] = {0.25f, 1.0f, -0.5f, 0.0f};
    const float out[] = {0.75f, 0.0f, 1.5f, 1.0f};
    MVArray<MVUV> uvs;
    uvs.resize(4, MVUV());
    for (int i = 0; i < 4; ++i) {
        uvs.at(i).c[0] = 0.125f * i;
        uvs.at(i).c[1] = in[i];
    }
    flipTextureV(uvs);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(uvs.at(i).c[0], 0.125f * i);
        EXPECT_EQ(uvs.at(i).c[1], out[i]);
    }
}

} // namespace
