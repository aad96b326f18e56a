// CQevLoader: opens a ".qev" file as a new scene: one mesh item with the
// file's points and polygons (tag 'MATR' "Default"), its corner UVs in the
// map "Texture", the material "Default" and an image-map layer for each
// texture, normal and displacement map the file names.
//
// The file is read whole before anything is built, and nothing is built
// unless every block is sound: a cut or malformed file fails the load.
#pragma once

#include "QevBlocks.h"
#include "QevLogMessage.h"
#include "QevParser.h"
#include "lxscene.h"

#include <string>

class CQevLoader : public CLxSceneLoader, public CQevParser {
  public:
    ~CQevLoader() override = default;

    CLxFileParser* GetParser() override { return this; }
    bool Recognize() override;
    bool BeginLoad() override;
    bool EndLoad() override;
    bool ParseBlock() override;

    // False when fewer than 16 bytes remain.
    bool ReadBlockHeader(QevBlockHeader& header);

  private:
    bool ReadText(int64_t bytes, std::string& text);
    // Builds the scene from what was read; false, with nothing built, when
    // the contents do not make a mesh.
    bool BuildScene();
    bool MeshIsSound();
    void CreateMeshItem();
    void AddPoints();
    void AddPolygons();
    // Ends the parsing with a failed load.
    bool Fail();

    QevLogMessage log_;
    std::string texturePath_, normalMapPath_, displacementMapPath_, objectName_, name2_;
    float displacementAmount_ = 0.0f;
    QevArray<float> points_;  // x, y, z per point
    QevArray<int32_t> faces_; // four slots per face
    QevArray<float> uvs_;     // u, v per corner, v already turned into 1 - v
    bool meshPending_ = false;
    bool uvMapPending_ = false;
    bool failed_ = false;
    LxItemId material_ = 0;
};
