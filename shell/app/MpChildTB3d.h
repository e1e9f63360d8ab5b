// "3D okno": the MDI child that shows the drawing under edit in perspective through plain OpenGL 1.x
// (display lists, the fixed pipeline, picking by reading back a 3×3 pixel box), flies the camera over
// it, orbits picked objects and digitises line vertices on list points while the line tool runs.
#pragma once

#include "shell/ShellMessages.h" // GDM_NAJEZDIDX
#include "shell/ShellWindows.h"
#include "shell/app/MpChildTB3d_Model.h"

#include <QMdiSubWindow>
#include <QOpenGLWidget>

#include <array>
#include <cstdint>
#include <functional>

class QMdiArea;
class QMenu;
class QAction;
class QOpenGLFunctions_2_1;
class QTimer;

namespace tarvo {

class TGDSpomEl;
class TGDView;

class TMpChild3dF;

// The GL surface of the window.
class T3dGlView : public QOpenGLWidget {
public:
    explicit T3dGlView(TMpChild3dF& own);
    ~T3dGlView() override;
    // The live display lists (the scene and the two pick lists), counted by asking GL.
    int32_t LiveLists();
    // The pick value under the client pixel, read from the pick lists.
    int32_t PickAt(int32_t x, int32_t y);
    // The world point and height of the scene under the pixel, from the depth buffer; false on the
    // background.
    bool Unproject(int32_t x, int32_t y, T3dPoint& at);
    // The three lists compiled from the scene.
    void Compile(const T3dScene& s);
    bool Ready() const { return Gl != nullptr; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    friend class TMpChild3dF;
    void CameraTransform();
    void DrawFrameMarks();
    void Projection(int w, int h);
    // The held-key flag of a motion key, none for other keys.
    bool* KeyFlag(int key);
    TMpChild3dF& FOwn;
    QOpenGLFunctions_2_1* Gl = nullptr;
    std::array<int32_t, 3> FLists{-1, -1, -1}; // scene, element picks, point picks
    T3dKeys FKeys;
};

class TMpChild3dF : public QMdiSubWindow {
public:
    TMpChild3dF(QMdiArea& area, std::function<void()> closed);
    ~TMpChild3dF() override;

    T3dCamera Camera;
    T3dScene Scene;
    bool Fog = true;
    T3dPoint Cursor3d; // the 3D cursor mark; X and Y 0: none
    T3dGlView* View = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // Rebuilds the scene from the drawing under edit; with obnovitPozici the camera is placed too.
    void InitData(bool obnovitPozici);
    bool centrace3D();
    void vypisPozice();
    // An input event at the world point, as from the first map view, to the main window.
    void odesliEvent(uint16_t evTyp, const TDPoint& b1);
    // Hover (false) or click (true) while the line tool runs, at the client pixel.
    void kreslim(bool zapsat, int32_t x, int32_t y);
    // The pick mode after the picked index changed.
    void SetPicked(int32_t value);
    // A timer tick: the motion step and the frame.
    void Tick();
    void PopupStates();
    QAction* Item(const char* name) const;
    // The registry's window lets go of it.
    void Detach() { FClosed = nullptr; }
    // The line tool runs: clicks digitise.
    static bool Digitising();

private:
    void BuildPopup();
    void BrokerEvent(uint16_t code, uint16_t status, bool needView);
    void CentrW1();
    void DeleteMarker();
    TGDSpomEl *FMarkCircle = nullptr, *FMarkLine = nullptr;
    std::function<void()> FClosed;
    uint64_t FReceiver = 0;
};

// The registry's window: the child in the main window's MDI area, made when shown; "Chybí podpora
// OpenGL" and no window where no GL context can be made.
class TMpChild3dShellWindow : public TShellWindow {
public:
    explicit TMpChild3dShellWindow(QMdiArea& area) : FArea(area) {}
    ~TMpChild3dShellWindow() override;
    void Show() override;
    void Hide() override;
    bool Showing() const override { return FWindow != nullptr; }
    TMpChild3dF* Window() const { return FWindow; }

private:
    QMdiArea& FArea;
    TMpChild3dF* FWindow = nullptr;
};

// A compatibility context of OpenGL 2.1 can be made here.
bool OpenGl3dAvailable();

} // namespace tarvo
