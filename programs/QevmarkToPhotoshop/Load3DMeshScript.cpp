/*
 * Builds the text of a Photoshop script that loads each OBJ as a 3D layer. A fixed head switches
 * ruler units to pixels and defines lookup helpers. Then comes one braced block per object. Each
 * block first searches for a layer of that name in the active document, then in any document. It
 * removes that layer, or adds a new 1120 by 840 document when none is found. It then adds the OBJ
 * through the add3DLayerFromFile action. The tail restores the ruler units and raises Photoshop.
 */
#include "Load3DMeshScript.h"

#include <cstddef>

namespace {

// The action ids are looked up once here and reused by every block.
const char* const kHead[] = {
    "#target photoshop",
    "var originalRulerUnits = app.preferences.rulerUnits;",
    "app.preferences.rulerUnits = Units.PIXELS;",
    "",
    "function isUndefined(x) { return x == undefined; }",
    "function isDefined(x) { return x != undefined; }",
    "",
    "function findLayerFromName(name, doc) { ",
    "  if (isDefined(doc) && isDefined(doc.artLayers)) { ",
    "    for(var i=0; i<doc.artLayers.length; i++) {",
    "      var layer = doc.artLayers[i]",
    "      if (layer.name == name)",
    "        return layer;",
    "    }",
    "  }",
    "}",
    "",
    "var idadd3DLayerFromFile = stringIDToTypeID( \"add3DLayerFromFile\" );",
    "var idfileList = stringIDToTypeID( \"fileList\" );",
};

// Lines 3 to 27 of a block: between the layer name and the OBJ path.
const char* const kBlockMiddle[] = {
    "  var existingDoc = undefined;",
    "  var existingLayer = undefined;",
    "  if (isDefined(app) && (app.documents.length != 0)) {",
    "    existingLayer = findLayerFromName(layerName, app.activeDocument);",
    "    if (isUndefined(existingLayer)) {",
    // By index: "for ... in" gives the collection's property names, never a
    // document. One line, so the script keeps its line count.
    "      for (var i = 0; i < app.documents.length; ++i) { var doc = app.documents[i];",
    "        var layer = findLayerFromName(layerName, doc);",
    "        if (isDefined(layer) && (layer.kind == LAYER3D)) { ",
    "          existingLayer = layer",
    "          existingDoc = doc",
    "          break;",
    "        }",
    "      }",
    "    } else {",
    "      existingDoc = app.activeDocument",
    "    }",
    "  }",
    "  if (isUndefined(existingLayer)) {",
    "    existingDoc = app.documents.add( 1120, 840);",
    "  } else {",
    "    existingLayer.remove();",
    "    app.activeDocument = existingDoc;",
    "  }",
    "  var actiondesc = new ActionDescriptor();",
    "  var actionlist = new ActionList();",
};

const char* const kBlockEnd[] = {
    "  actiondesc.putList( idfileList, actionlist );",
    "  executeAction( idadd3DLayerFromFile, actiondesc, DialogModes.NO );",
    "} ",
};

// Every line, including an empty one, ends in '\n', so a block's line count follows from the array
// sizes.
template <size_t N> void appendLines(std::string& out, const char* const (&lines)[N]) {
    for (const char* line : lines) {
        out += line;
        out += '\n';
    }
}

} // namespace

std::string layerNameOf(const std::string& entry) {
    // Keeps the text after the last '/' or '\'. "C:\objs\Cube" gives "Cube", a name without a
    // separator stays whole, and a trailing separator gives "".
    const size_t cut = entry.find_last_of("/\\");
    return cut == std::string::npos ? entry : entry.substr(cut + 1);
}

std::string scriptLiteral(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only backslash and double quote get a backslash, so the value stays inside a
        // double-quoted literal: a"b\c becomes a\"b\\c.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

std::string buildLoad3DMeshScript(const std::vector<std::string>& entries,
                                  const std::vector<std::string>& objPaths) {
    std::string out;
    appendLines(out, kHead);
    // The loop stops at the shorter vector, so surplus entries are ignored. Empty input yields
    // only the head and the tail.
    for (size_t i = 0; i < entries.size() && i < objPaths.size(); ++i) {
        out += "{ \n";
        out += "  var layerName = \"" + scriptLiteral(layerNameOf(entries[i])) + "\";\n";
        appendLines(out, kBlockMiddle);
        out += "  actionlist.putPath( new File( \"" + scriptLiteral(objPaths[i]) + "\" ) );\n";
        appendLines(out, kBlockEnd);
    }
    // Restored once, after every block has run.
    out += "app.preferences.rulerUnits = originalRulerUnits\n";
    out += "app.bringToFront();\n";
    return out;
}
