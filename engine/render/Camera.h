#pragma once
// An orthographic camera. It looks along -z from its object's world position; what it sees is
// 2 × orthographicSize world units high and GetAspect() times that wide. Cameras draw in order of
// rising depth, each over the picture of the ones before.
//
// Screen points are pixels of the drawing surface with the origin at the bottom left and y up
// (touch positions and drag deltas use the same axes).

#include "engine/core/Enum.h"
#include "engine/render/Rect2.h"
#include "engine/scene/Component.h"

#include <array>
#include <vector>

namespace wr {

WR_ENUM(CameraClearFlags, SolidColor, Depth, Nothing)

class Camera : public Component {
    WR_COMPONENT(Camera, Component)

public:
    Camera();
    ~Camera() override;

    float orthographicSize = 1;                                  ///< half the world height it sees
    float depth = 0;                                             ///< draw order among cameras, lowest first
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;  ///< Depth and Nothing draw over what is there
    Color backgroundColor = Color::FromRgba8(49, 77, 121);
    int cullingMask = -1;                   ///< one bit per object layer it draws
    std::array<float, 4> rect{0, 0, 1, 1};  ///< viewport x, y, w, h as fractions of the screen

    /// Width over height of its viewport in pixels.
    float GetAspect() const;
    float GetPixelWidth() const;
    float GetPixelHeight() const;
    /// Screen pixels per world unit.
    float PixelsPerUnit() const;
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    /// The world rectangle it sees.
    Rect2 ViewRect() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// z of the result is the camera's z; a 2D game ignores it.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    /// World to the renderer's pixel grid (origin top left, y down): what drawing uses.
    Affine2 WorldToPixels() const;

    /// The enabled camera tagged "MainCamera", else the enabled one of lowest depth; null when none.
    static Camera* GetMain();
    /// Enabled cameras in draw order (rising depth, then creation order).
    static std::vector<Camera*> GetAllCameras();
    /// The same into a list the caller keeps (no allocation once it has grown).
    static void GetAllCameras(std::vector<Camera*>& out);
    /// The camera drawing right now (inside Render), else null.
    static Camera* GetCurrent() { return s_current; }

private:
    friend class RenderSystem;
    static inline Camera* s_current = nullptr;
    uint64_t m_seq = 0;
};

}  // namespace wr
