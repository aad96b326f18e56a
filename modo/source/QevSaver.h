// CQevSaver: saves the mesh item that is first in Modo's item selection, in
// world space, as a ".qev" file: points, faces of at most four corners,
// corner UVs when every corner has one, then the image files of the
// diffuse, displacement and normal layers of each material its polygons
// use. The file is written beside the target and moved into place only
// when everything was written.
//
// Memory: points go to the file a few thousand at a time (their block's
// count, the mesh's point count, is known before the walk); faces and then
// UVs are collected in one buffer, reused, because the face count and
// whether a UV block is written at all are known only after their walks.
#pragma once

#include "PointNumbering.h"
#include "QevFormat.h"
#include "QevLogMessage.h"
#include "lxscene.h"

#include <set>
#include <string>
#include <vector>

class CQevSaver : public CLxSceneSaver, public CQevFormat {
  public:
    ~CQevSaver() override = default;

    CLxFileFormat* GetFormat() override { return this; }
    LxResult SaveScene() override;
    void OnPoint() override;
    void OnPolygonIndex(unsigned index) override;
    void OnPolygon() override;

    void WriteMesh();
    void WriteMaterialTextures(const std::string& material);
    void CollectPolygon();
    bool CollectPolygonUV(unsigned corner);
    void WriteBlockHeader(int32_t tag, int32_t size, int32_t count, float extra);
    // Row i of the matrix times the point, in double (x term first).
    static void TransformPoint(const double matrix[9], const double point[3], double out[3]);

  private:
    enum Mode { kNothing = 0, kCollectUVs = 1, kCollectFaces = 2 };

    void ClearBuffers();
    void FlushPoints();
    void PushWord(int32_t value) { block_.push_back(static_cast<uint32_t>(value)); }
    void PushWord(float value);

    QevLogMessage log_;
    Mode mode_ = kNothing;
    bool allCornersHaveUVs_ = false;
    bool morphMapSelected_ = false;
    double matrix_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double offset_[3] = {0, 0, 0};
    PointNumbering numbers_;
    std::vector<float> points_; // x, y, z per point, up to kPointChunk points
    size_t pointsMet_ = 0;
    std::vector<uint32_t> block_; // four int32 per face, then u, 1 - v per corner as float
    std::vector<int> polygonIndices_;
    std::string material_;
    // The tag text that last became or matched the current material: while
    // the scene is unchanged the same text comes back at the same address,
    // so most polygons need no comparison.
    const char* materialText_ = nullptr;
    std::set<std::string> materials_;
};
