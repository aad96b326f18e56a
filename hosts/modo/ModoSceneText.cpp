/*
 * Renders a ModoScene as text. Each item gets one line with its index, type, quoted name, parent
 * index, texts, channels and links, in the maps' key order. A mesh item then gets a line with its
 * point and polygon counts, up to sixteen polygon lines, and one line per vertex map. A polygon
 * line shows the polygon's type code, its point indices and its material tag. A map line shows how
 * many polygon values the map holds.
 */
#include "ModoSceneText.h"

#include <cstdio>

namespace {

// %g gives the short form with at most six significant digits, so a channel of 1.0 prints as 1 and
// 0.25 as 0.25.
std::string number(double value) {
    char text[64];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::string describeScene(const ModoScene& scene) {
    std::string out;
    for (size_t i = 0; i < scene.items.size(); ++i) {
        const ModoItem& item = scene.items[i];
        out += "item " + std::to_string(i) + " " + item.type;
        if (!item.name.empty())
            out += " \"" + item.name + "\"";
        if (item.parent >= 0)
            out += " parent=" + std::to_string(item.parent);
        for (const auto& text : item.texts)
            out += " " + text.first + "=\"" + text.second + "\"";
        for (const auto& channel : item.channels)
            out += " " + channel.first + "=" + number(channel.second);
        for (const auto& link : item.links)
            out += " " + link.first + "->" + std::to_string(link.second);
        out += "\n";
        if (item.mesh < 0)
            continue;
        const ModoMesh& mesh = scene.meshes[static_cast<size_t>(item.mesh)];
        out += "  points " + std::to_string(mesh.pointCount()) + " polygons " +
               std::to_string(mesh.polygonCount()) + "\n";
        // Only the first sixteen polygons are listed, which keeps a large mesh readable. The count
        // line above still gives the full total.
        for (unsigned p = 0; p < mesh.polygonCount() && p < 16; ++p) {
            out +=
                "  polygon " + std::to_string(p) + " " + modoCodeText(mesh.polygonTypes[p]) + " [";
            for (unsigned v : mesh.polygon(p))
                out += " " + std::to_string(v);
            out += " ] MATR=\"" + mesh.tag(p, kLxTagMaterial) + "\"\n";
        }
        for (const ModoMap& map : mesh.maps)
            out += "  map " + modoCodeText(map.type) + " \"" + map.name + "\" polygon values " +
                   std::to_string(map.polygonValues.size()) + "\n";
    }
    return out;
}
