/*
 * Shows the drawing as a 3D scene in an MDI child window and lets the user fly through it, pick
 * elements and digitise lines at measured points. TMpChild3dF builds the scene and holds the
 * camera; its T3dGlView compiles the scene into display lists, paints them and turns mouse and
 * keys into camera moves, picks or digitising steps. Digitising goes back to the 2D map as
 * synthetic mouse events, and the camera's place is marked there. A pick or reload runs through
 * InitData, which must build the scene before compiling it. TMpChild3dShellWindow creates the
 * window on demand and forgets it on close.
 */
#include "shell/app/MpChildTB3d.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/app/MpChild.h" // GDM_MAPWINFREED, MapWindowFreed
#include "store/DWorkObj.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QContextMenuEvent>
#include <QMatrix4x4>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

// Vertices go to GL relative to this point, so that single precision keeps centimetres.
constexpr double RefX = 1080000.0, RefY = 640000.0;
constexpr uint16_t LineCmd = 62; // the line tool, "Vlož linii"

// The probe in OpenGl3dAvailable and the widget ask for this same format, so the probe tests what
// the widget needs. The compatibility profile keeps glBegin, the matrix stack and display lists.
QSurfaceFormat Format3d() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setVersion(2, 1);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(0);
    // Without multisampling an edge pixel is not a blend of neighbours, so the colour codes that
    // PickAt reads back stay exact.
    f.setSamples(0);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return f;
}

// Map X and Y are mirrored about the reference point and height becomes GL's y axis. X 1080010, Y
// 640020, H 250 gives (-10, 250, -20). Unproject undoes this mapping, so the two must change
// together.
void Vertex(QOpenGLFunctions_2_1& gl, const T3dPoint& p) {
    gl.glVertex3f(float(RefX - p.X), float(p.H), float(RefY - p.Y));
}

// Writes the low 24 bits of a pick value as a colour, lowest byte in red: 1000 (0x3E8) becomes red
// 232, green 3, blue 0. Higher bits are lost.
void PickColour(QOpenGLFunctions_2_1& gl, int32_t v) {
    gl.glColor3ub(GLubyte(v & 0xFF), GLubyte((v >> 8) & 0xFF), GLubyte((v >> 16) & 0xFF));
}

void TableColour(QOpenGLFunctions_2_1& gl, platform::TColor c) {
    gl.glColor3f(platform::ColorRed(c) / 255.f, platform::ColorGreen(c) / 255.f, platform::ColorBlue(c) / 255.f);
}

// Gives null unless GDB is there too, so callers that have tested the result may use pom->GDB
// directly.
TMainPom* Pom() {
    TMainPom* pom = MainPomPtr();
    return pom && pom->GDB ? pom : nullptr;
}

TGDView* FirstView() {
    TMainPom* pom = Pom();
    return pom && !pom->GDB->GDV.empty() ? pom->GDB->GDV.front() : nullptr;
}

TGdsPoly* Drawing() {
    TMainPom* pom = Pom();
    return pom ? pom->wQyd() : nullptr;
}

// The found element's index of GDM_NAJEZDIDX.
int32_t FoundIndex(const std::any& lParam) {
    // any_cast matches the exact type and does not convert, so both integer widths are tried.
    // Other content, or none, gives 0, which means nothing is picked.
    if (const auto* v = std::any_cast<int64_t>(&lParam))
        return int32_t(*v);
    if (const auto* v = std::any_cast<int32_t>(&lParam))
        return *v;
    return 0;
}

} // namespace

// Tries the whole chain on a throwaway context: create it, make it current on an offscreen surface
// and ask for the 2.1 functions. A failure at one of these steps returns false before a window
// exists.
bool OpenGl3dAvailable() {
    QOpenGLContext ctx;
    ctx.setFormat(Format3d());
    if (!ctx.create())
        return false;
    QOffscreenSurface surface;
    // The format comes from the created context, not from the request, because the two must be
    // compatible for makeCurrent.
    surface.setFormat(ctx.format());
    surface.create();
    if (!surface.isValid() || !ctx.makeCurrent(&surface))
        return false;
    const bool ok = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(&ctx) != nullptr;
    ctx.doneCurrent();
    return ok;
}

// The GL surface

T3dGlView::T3dGlView(TMpChild3dF& own) : FOwn(own) {
    // Must be set before the widget is first shown, as the context is then created from it.
    setFormat(Format3d());
    setObjectName("Gl3d");
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button held must arrive too; the digitising preview in mouseMoveEvent
    // depends on them.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

T3dGlView::~T3dGlView() {
    // Gl is null if initializeGL never ran or found no 2.1 functions; no lists exist then.
    // Otherwise the context must be current for the deletes to reach it.
    if (!Gl)
        return;
    makeCurrent();
    for (int32_t& id : FLists)
        if (id != -1)
            Gl->glDeleteLists(GLuint(id), 1);
    doneCurrent();
}

void T3dGlView::initializeGL() {
    Gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
    if (!Gl)
        return;
    Gl->glClearColor(0, 0, 0, 0);
    Gl->glEnable(GL_DEPTH_TEST);
    if (FOwn.Fog)
        Gl->glEnable(GL_FOG);
    const GLfloat fog[4] = {0.01f, 0.01f, 0.01f, 0};
    Gl->glFogfv(GL_FOG_COLOR, fog);
    Gl->glFogi(GL_FOG_MODE, GL_EXP);
    // With GL_EXP the share of an element's own colour is e^(-0.005 * distance): about 37 % at 200
    // units.
    Gl->glFogf(GL_FOG_DENSITY, 0.005f);
    Projection(width(), height());
}

void T3dGlView::Projection(int w, int h) {
    if (!Gl || h <= 0) // minimised: the last projection stays
        return;
    // Qt gives sizes in logical pixels while the viewport wants device pixels; at a ratio of 2,
    // 640 x 480 becomes 1280 x 960.
    const qreal r = devicePixelRatio();
    Gl->glViewport(0, 0, GLsizei(w * r), GLsizei(h * r));
    Gl->glMatrixMode(GL_PROJECTION);
    Gl->glLoadIdentity();
    // Half of a 45 degree vertical field: top is about 0.0414, and at 640 x 480 right is about
    // 0.0552. The width follows the aspect ratio, so shapes are not stretched on resize.
    const double nearPlane = 0.1, top = nearPlane * std::tan(22.5 * 3.14159265358979 / 180);
    const double right = top * double(w) / h;
    Gl->glFrustum(-right, right, -top, top, nearPlane, 1000);
    Gl->glMatrixMode(GL_MODELVIEW);
    Gl->glLoadIdentity();
}

void T3dGlView::resizeGL(int w, int h) {
    Projection(w, h);
}

// GL applies the last call to a vertex first: move to the camera, turn by heading, tilt by pitch,
// then step back by Odstup when something is picked. Reordering the calls changes the motion.
void T3dGlView::CameraTransform() {
    const T3dCamera& c = FOwn.Camera;
    Gl->glMatrixMode(GL_MODELVIEW);
    Gl->glLoadIdentity();
    if (c.Picked)
        Gl->glTranslated(0, 0, -c.Odstup);
    Gl->glRotated(c.posRot2 + c.Rot2Drag, 1, 0, 0);
    Gl->glRotated(c.posRot1 + c.Rot1Drag, 0, 1, 0);
    // Cancels the reference point of Vertex: posX 1080050 gives 50, a vertex at X 1080010 gives
    // -10, and the sum 40 is posX - X. posZ is the map's Y and posY the height, hence its opposite
    // sign.
    Gl->glTranslated(c.posX - RefX, -c.posY, c.posZ - RefY);
}

// Fills list 0 with the visible scene, list 1 with lines and symbols in pick colours and list 2
// with points in pick colours. The lists hold no camera, so moving it needs no new compile.
void T3dGlView::Compile(const T3dScene& s) {
    makeCurrent();
    if (!Gl) {
        doneCurrent();
        return;
    }
    for (int32_t& id : FLists) {
        if (id != -1)
            Gl->glDeleteLists(GLuint(id), 1);
        id = int32_t(Gl->glGenLists(1));
    }
    // The white highlight is baked into list 0, so a changed pick shows after the next Compile and
    // not by a repaint alone.
    const int32_t picked = FOwn.Camera.Picked;
    QOpenGLFunctions_2_1& gl = *Gl;
    gl.glNewList(GLuint(FLists[0]), GL_COMPILE);
    gl.glLineWidth(1);
    for (const T3dScene::TLine& l : s.Lines) {
        const bool hi = l.ElInd == picked;
        TableColour(gl, hi ? platform::clWhite : l.Rgb);
        gl.glLineWidth(hi ? 3 : 1);
        gl.glBegin(GL_LINE_STRIP);
        for (const T3dPoint& p : l.V)
            Vertex(gl, p);
        gl.glEnd();
    }
    gl.glLineWidth(1);
    gl.glPointSize(5);
    for (auto [marks, colour] : {std::pair{&s.Symbols, platform::MakeColor(255, 0, 0)},
                                 std::pair{&s.Points, platform::MakeColor(0, 255, 0)}}) {
        gl.glBegin(GL_POINTS);
        for (const T3dScene::TMark& m : *marks) {
            TableColour(gl, m.Pick == picked ? platform::clWhite : colour);
            Vertex(gl, m.P);
        }
        gl.glEnd();
    }
    gl.glEndList();

    gl.glNewList(GLuint(FLists[1]), GL_COMPILE);
    // Wider than the 1 pixel of the visible lines, so that a line is easier to hit; the marks grow
    // from 5 to 8 for the same reason.
    gl.glLineWidth(3);
    for (const T3dScene::TLine& l : s.Lines) {
        PickColour(gl, l.ElInd);
        gl.glBegin(GL_LINE_STRIP);
        for (const T3dPoint& p : l.V)
            Vertex(gl, p);
        gl.glEnd();
    }
    gl.glPointSize(8);
    gl.glBegin(GL_POINTS);
    for (const T3dScene::TMark& m : s.Symbols) {
        PickColour(gl, m.Pick);
        Vertex(gl, m.P);
    }
    gl.glEnd();
    gl.glEndList();

    gl.glNewList(GLuint(FLists[2]), GL_COMPILE);
    gl.glPointSize(8);
    gl.glBegin(GL_POINTS);
    for (const T3dScene::TMark& m : s.Points) {
        PickColour(gl, m.Pick);
        Vertex(gl, m.P);
    }
    gl.glEnd();
    gl.glEndList();
    doneCurrent();
}

// Counts live lists with ids from 1 to 16 past the highest one held. With ids 1, 2 and 3 it tests
// up to 19 and gives 3 unless further lists were left undeleted in that range.
int32_t T3dGlView::LiveLists() {
    makeCurrent();
    int32_t n = 0;
    if (Gl) {
        const int32_t top = std::max({FLists[0], FLists[1], FLists[2], 0}) + 16;
        for (int32_t id = 1; id <= top; ++id)
            n += Gl->glIsList(GLuint(id)) == GL_TRUE;
    }
    doneCurrent();
    return n;
}

// Draws what changes from frame to frame, and so cannot sit in the compiled lists: the element
// being edited, the cursor, two marks above and below the camera, and the picked point.
void T3dGlView::DrawFrameMarks() {
    QOpenGLFunctions_2_1& gl = *Gl;
    const T3dCamera& c = FOwn.Camera;
    TGdsPoly* q = Drawing();
    TAbstractRepos* r = q ? q->Repos() : nullptr;
    if (r && r->EdObj) {
        const TElemObj& ed = *r->EdObj;
        const uint8_t t = TypeCode(ed.TypEl());
        const int32_t n = ed.nVertex();
        if ((t == 115 || t == 121) && n > 0) {
            std::vector<T3dPoint> v;
            for (int32_t i = 0; i < n; ++i) {
                const TPDVert p = ed.GetPDVert(i);
                v.push_back({p.XYD.X, p.XYD.Y, p.ZD});
            }
            // The last vertex takes the cursor's height while the surface has the focus, otherwise
            // that of the vertex before it. With a single vertex max(-1, 0) gives index 0, its own
            // height.
            v.back().H = hasFocus() ? FOwn.Cursor3d.H : v[size_t(std::max(n - 2, 0))].H;
            for (const auto& [width, white] : {std::pair{1.f, false}, std::pair{3.f, true}}) {
                gl.glLineWidth(width);
                TableColour(gl, white ? platform::clWhite : r->MapColor()[ed.ColEl()]);
                gl.glBegin(GL_LINE_STRIP);
                for (const T3dPoint& p : v)
                    Vertex(gl, p);
                gl.glEnd();
            }
            gl.glLineWidth(1);
            gl.glPointSize(8);
            gl.glColor3f(1, 0.8f, 0);
            gl.glBegin(GL_POINTS);
            // Stops one short, so the last vertex gets no dot.
            for (size_t i = 0; i + 1 < v.size(); ++i)
                Vertex(gl, v[i]);
            gl.glEnd();
        }
    }
    // Zero X and Y mean no snapped point; kreslim clears them before it looks for a new one.
    if (FOwn.Cursor3d.X != 0 && FOwn.Cursor3d.Y != 0) {
        gl.glPointSize(16);
        gl.glColor3f(1, 0.8f, 0);
        gl.glBegin(GL_POINTS);
        Vertex(gl, FOwn.Cursor3d);
        gl.glEnd();
    }
    gl.glPointSize(12);
    gl.glColor3f(0, 0, 1);
    gl.glBegin(GL_POINTS);
    // The point takes X, Y, H, so posZ stands second. For data from 200 to 300 and maxOdstup 50
    // the two marks lie at 351 and 149.
    Vertex(gl, {c.posX, c.posZ, c.maxVyska + c.maxOdstup + 1});
    Vertex(gl, {c.posX, c.posZ, c.minVyska - c.maxOdstup - 1});
    gl.glEnd();
    if (c.Picked) {
        gl.glPointSize(3);
        gl.glColor3f(1, 1, 1);
        gl.glBegin(GL_POINTS);
        Vertex(gl, c.PickPos);
        gl.glEnd();
    }
}

void T3dGlView::paintGL() {
    if (!Gl)
        return;
    Gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CameraTransform();
    if (FLists[0] != -1)
        Gl->glCallList(GLuint(FLists[0]));
    DrawFrameMarks();
}

// Draws the pick lists into a 3 x 3 box round the mouse, reads the colours back and decodes them
// to an element or point value. Returns 0 before the first Compile.
int32_t T3dGlView::PickAt(int32_t x, int32_t y) {
    if (!Gl || FLists[1] == -1)
        return 0;
    makeCurrent();
    const qreal dpr = devicePixelRatio();
    const int32_t w = int32_t(width() * dpr), h = int32_t(height() * dpr);
    // Qt counts rows from the top and GL from the bottom: y 100 in a height of 480 becomes row
    // 380.
    const auto box = Pick3dBox(int32_t(x * dpr), h - int32_t(y * dpr), w, h);
    // The scissor confines the clear and the drawing to the box, leaving the rest of the frame as
    // it was.
    Gl->glEnable(GL_SCISSOR_TEST);
    Gl->glScissor(box[0], box[1], 3, 3);
    // Fog would mix its own colour into the codes and make them decode to other values. It is
    // switched on again below if Fog is set, as GL state outlasts this call.
    Gl->glDisable(GL_FOG);
    Gl->glDisable(GL_TEXTURE_2D);
    Gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CameraTransform();
    Gl->glCallList(GLuint(FLists[1]));
    Gl->glCallList(GLuint(FLists[2]));
    // 3 x 3 pixels of 4 bytes each.
    std::array<uint8_t, 36> rgba{};
    Gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Gl->glReadPixels(box[0], box[1], 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (FOwn.Fog)
        Gl->glEnable(GL_FOG);
    Gl->glDisable(GL_SCISSOR_TEST);
    doneCurrent();
    update(); // the frame is drawn again over the box
    return Decode3dPick(rgba);
}

// Turns a mouse position into a map point by reading the depth there and running projection and
// camera backwards. Over empty background the depth is 1, so the point lies on the far plane.
bool T3dGlView::Unproject(int32_t x, int32_t y, T3dPoint& at) {
    if (!Gl)
        return false;
    makeCurrent();
    paintGL(); // the depth of the scene as the frame shows it
    const qreal dpr = devicePixelRatio();
    const int32_t px = int32_t(x * dpr), row = int32_t(height() * dpr) - int32_t(y * dpr);
    GLfloat depth = 1;
    Gl->glReadPixels(px, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    GLdouble mv[16], pr[16];
    GLint vp[4];
    Gl->glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    Gl->glGetDoublev(GL_PROJECTION_MATRIX, pr);
    Gl->glGetIntegerv(GL_VIEWPORT, vp);
    doneCurrent();
    QMatrix4x4 m, p;
    for (int i = 0; i < 16; ++i) {
        // glGetDoublev and QMatrix4x4::data() both store by columns, so the elements are copied
        // straight over without a transpose.
        m.data()[i] = float(mv[i]);
        p.data()[i] = float(pr[i]);
    }
    // Scales the pixel to GL's range of -1 to 1: px 160 in a viewport 640 wide gives -0.5.
    const QVector4D ndc(2.f * float(px - vp[0]) / float(vp[2]) - 1, 2.f * float(row - vp[1]) / float(vp[3]) - 1,
                        2 * depth - 1, 1);
    const QVector4D eye = (p * m).inverted() * ndc;
    if (eye.w() == 0)
        return false;
    const QVector3D gl = eye.toVector3DAffine();
    // The reverse of Vertex: (-10, 250, -20) gives X 1080010, Y 640020, H 250.
    at = {RefX - gl.x(), RefY - gl.z(), gl.y()};
    return true;
}

void T3dGlView::mousePressEvent(QMouseEvent* e) {
    if (e->buttons() == Qt::LeftButton)
        FOwn.Camera.Press(int32_t(e->position().x()), int32_t(e->position().y()));
}

void T3dGlView::mouseMoveEvent(QMouseEvent* e) {
    const int32_t x = int32_t(e->position().x()), y = int32_t(e->position().y());
    if (e->buttons() & Qt::LeftButton) {
        FOwn.Camera.Drag(x, y, width());
        FOwn.vypisPozice();
    } else if (e->buttons() == Qt::NoButton && TMpChild3dF::Digitising()) {
        FOwn.Camera.Press(x, y);
        FOwn.kreslim(false, x, y);
    }
}

void T3dGlView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // A release that ends a drag stops here, so turning the camera does not also pick an element
    // or place a vertex.
    if (FOwn.Camera.Dragging()) {
        FOwn.Camera.EndDrag();
        FOwn.vypisPozice();
        return;
    }
    if (e->modifiers() != Qt::NoModifier)
        return;
    const auto at = FOwn.Camera.PressPos();
    if (TMpChild3dF::Digitising())
        FOwn.kreslim(true, int32_t(e->position().x()), int32_t(e->position().y()));
    else
        FOwn.SetPicked(PickAt(at[0], at[1]));
}

void T3dGlView::wheelEvent(QWheelEvent* e) {
    // One wheel notch is 120 units, so 240 makes two steps and -120 one step the other way.
    const int notches = e->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(notches); ++i)
        FOwn.Camera.Wheel(notches > 0, e->modifiers() == Qt::ShiftModifier);
    if (notches != 0)
        FOwn.vypisPozice();
    e->accept();
}

void T3dGlView::enterEvent(QEnterEvent*) {
    // The held keys, the menu shortcuts and the height of the edited vertex all depend on the
    // focus, so it follows the mouse.
    setFocus();
}

void T3dGlView::leaveEvent(QEvent*) {
    if (FOwn.Camera.Dragging()) {
        FOwn.Camera.EndDrag();
        FOwn.vypisPozice();
    }
}

// The flags record which keys are down; Tick passes them to the camera, so motion runs at the
// timer's pace and several keys can act together. Other keys give null.
bool* T3dGlView::KeyFlag(int key) {
    switch (key) {
    case Qt::Key_Up: return &FKeys.Up;
    case Qt::Key_Down: return &FKeys.Down;
    case Qt::Key_Left: return &FKeys.Left;
    case Qt::Key_Right: return &FKeys.Right;
    case Qt::Key_A: return &FKeys.A;
    case Qt::Key_Y: return &FKeys.Y;
    default: return nullptr;
    }
}

void T3dGlView::keyPressEvent(QKeyEvent* e) {
    QOpenGLWidget::keyPressEvent(e);
    // A held key repeats as release and press pairs; ignoring these keeps the flag steady until
    // the real release.
    if (bool* held = e->isAutoRepeat() ? nullptr : KeyFlag(e->key()))
        *held = true;
}

void T3dGlView::keyReleaseEvent(QKeyEvent* e) {
    QOpenGLWidget::keyReleaseEvent(e);
    if (bool* held = e->isAutoRepeat() ? nullptr : KeyFlag(e->key()))
        *held = false;
}

// The window

TMpChild3dF::TMpChild3dF(QMdiArea& area, std::function<void()> closed)
    : View(new T3dGlView(*this)), Timer1(new QTimer(this)), PopupMenu1(new QMenu(this)),
      FClosed(std::move(closed)) {
    setObjectName("MpChild3dF");
    // Closing frees the window, so its destructor is where the owner hears of it through FClosed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(View);
    area.addSubWindow(this);
    resize(640, 480);
    PopupMenu1->setObjectName("PopupMenu1");
    BuildPopup();
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(View, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupStates();
        PopupMenu1->popup(View->mapToGlobal(at));
    });
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, [this] { Tick(); });
    Timer1->start();
    // The lambda holds this, so the destructor must unregister it. A found element reported by
    // another part of the program is picked here just like a click.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_NAJEZDIDX)
            SetPicked(FoundIndex(m.LParam));
    });
    // The surface needs its context before the scene can be compiled.
    connect(View, &QOpenGLWidget::resized, this, [this] {
        // An earlier pick may already have compiled the scene; the test avoids doing it twice and
        // moving the camera again.
        if (View->FLists[0] == -1)
            InitData(true);
    }, Qt::SingleShotConnection);
    vypisPozice();
}

TMpChild3dF::~TMpChild3dF() {
    // Unregistered first, so that no message reaches a window that is being taken apart. The owner
    // is told last.
    MessageBus().Unregister(platform::TReceiverId(FReceiver));
    DeleteMarker();
    MessageBus().Post(MessageBus().MainWindow(), GDM_MAPWINFREED, 191, MapWindowFreed);
    if (FClosed)
        FClosed();
}

void TMpChild3dF::BuildPopup() {
    QMenu* m = PopupMenu1;
    auto add = [this, m](const char* name, const char* caption, const char* key, std::function<void()> fn) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        // Item finds actions by this name and PopupStates uses the result without a null test, so
        // a renamed entry must be renamed there too.
        a->setObjectName(name);
        if (key)
            a->setShortcut(QKeySequence(key));
        connect(a, &QAction::triggered, this, std::move(fn));
        return a;
    };
    add("miObnovitData", "Obnovit data", nullptr, [this] { InitData(false); });
    add("miCentr3D", "Vycentrovat 3D", nullptr, [this] {
        if (centrace3D())
            vypisPozice();
    });
    add("miCentrW1", "Vycentrovat W1", nullptr, [this] { CentrW1(); });
    m->addSeparator()->setObjectName("N1");
    add("miEditZpet", "Zpět", "Ctrl+Z", [this] { BrokerEvent(GDM_UNDOVERT, 0xFFFF, true); });
    add("miEditUlozit", "Uložit", "F2", [this] { BrokerEvent(GDM_ACCEPT, 0xFFFF, true); });
    add("miEditUzavrit", "Uzavřít", "Ctrl+C", [this] { BrokerEvent(GDM_CLOSEPOLY, 8, true); });
    add("miEditStorno", "Storno", "Ctrl+Q", [this] { BrokerEvent(GDM_FINISH, 0, false); });
    m->addSeparator();
    add("miPohledShora", "Pohled shora", nullptr, [this] {
        Camera.Pitch(90);
        vypisPozice();
    });
    add("PohledHz", "Pohled na horizont ", nullptr, [this] {
        Camera.Pitch(0);
        vypisPozice();
    });
    add("miRotaceS", "Rotace na sever", nullptr, [this] {
        Camera.Heading(90);
        vypisPozice();
    });
    add("miVyskaNad1", "Výška 100 m nad daty", nullptr, [this] {
        if (Camera.Picked)
            Camera.Odstup = 50;
        else
            Camera.posY = (Camera.minVyska + Camera.maxVyska) / 2 + 100;
        vypisPozice();
    });
    QAction* fog = add("miMlha", "Efekt mlhy", nullptr, [this] {
        Fog = Item("miMlha")->isChecked();
        // Before initializeGL there is no context to change; it reads Fog itself when it runs.
        // Later the switch needs the context current.
        if (View->Gl) {
            View->makeCurrent();
            Fog ? View->Gl->glEnable(GL_FOG) : View->Gl->glDisable(GL_FOG);
            View->doneCurrent();
        }
    });
    fog->setCheckable(true);
    // setChecked does not emit triggered, so the handler above does not run here and Fog keeps its
    // value.
    fog->setChecked(true);
    for (QAction* a : m->actions())
        View->addAction(a); // the shortcuts work while the surface has the focus
}

QAction* TMpChild3dF::Item(const char* name) const {
    return PopupMenu1->findChild<QAction*>(name);
}

void TMpChild3dF::PopupStates() {
    // Without a main form the state set is empty, which hides the editing entries.
    const TMainPom* pom = Pom();
    const TKrStat k = pom ? pom->GDB->KrStat : TKrStat{};
    Item("N1")->setVisible(!k.Empty());
    Item("miEditUlozit")->setVisible(k.Contains(kr_Restart));
    Item("miEditStorno")->setVisible(k.Contains(kr_LzeStorno));
    Item("miEditZpet")->setVisible(k.Contains(kr_MaVrcholy) && k.Contains(kr_LzeZpet));
    Item("miEditUzavrit")->setVisible(k.Contains(kr_LzeUzavrit));
    Item("miCentr3D")->setEnabled(Camera.Picked == 0);
    Item("miVyskaNad1")->setText(QString::fromUtf8(Camera.Picked ? "Odstup 50 m od dat" : "Výška 100 m nad daty"));
}

// Passes an editing command to the broker. Without a 2D view GDM_FINISH alone still goes out, with
// a null view. A status of 0xFFFF leaves Status untouched; other values are stored before the
// message is registered.
void TMpChild3dF::BrokerEvent(uint16_t code, uint16_t status, bool needView) {
    TMainPom* pom = Pom();
    TGDView* v = FirstView();
    if (!pom || (!v && needView) || (!v && code != GDM_FINISH))
        return;
    if (status != 0xFFFF)
        pom->GDB->Status = status;
    pom->GDB->RegisterMessage(code, 0, 0, {}, platform::mbLeft, {0, 0}, needView ? v : nullptr, 0);
}

bool TMpChild3dF::Digitising() {
    const TMainPom* pom = Pom();
    return pom && pom->Cmd == LineCmd;
}

void TMpChild3dF::InitData(bool obnovitPozici) {
    Scene = Build3dScene(Drawing(), Camera.Picked);
    // A picked element that is no longer in the scene is dropped here, before Compile reads Picked
    // for the highlight.
    if (!Scene.PickMet)
        Camera.Picked = 0;
    View->Compile(Scene);
    if (!Scene.Drawing)
        return;
    const TGDView* v = FirstView();
    const TDPoint centre = v ? ViewCentre3d(*v) : TDPoint{};
    // Without a 2D view there is no centre to offer, and Place gets null.
    Camera.Place(Scene, obnovitPozici, v ? &centre : nullptr);
    if (obnovitPozici)
        vypisPozice();
    View->update();
}

bool TMpChild3dF::centrace3D() {
    const TGDView* v = FirstView();
    if (!v)
        return false;
    const TDPoint c = ViewCentre3d(*v);
    Camera.posX = c.X;
    Camera.posZ = c.Y;
    return true;
}

void TMpChild3dF::CentrW1() {
    TGDView* v = FirstView();
    if (!v)
        return;
    const platform::TPoint at =
        v->LWorldToScr(int32_t(std::lround(Camera.posX)), int32_t(std::lround(Camera.posZ)));
    const platform::TRect& r = v->VClipRect();
    // Pans by the pixel distance from the camera's place to the middle of the clip rectangle: a
    // middle of 400 and a camera at 500 give -100.
    v->Pan(int32_t(std::lround((r.Left + r.Right) / 2.0)) - at.X, int32_t(std::lround((r.Top + r.Bottom) / 2.0)) - at.Y);
}

void TMpChild3dF::DeleteMarker() {
    if (TGDSpom* s = Disp().SpomGlob) {
        s->DelElem_(FMarkCircle);
        s->DelElem_(FMarkLine);
    }
}

// Call after each camera change: the window title and the map marker are redrawn here and do not
// follow the camera by themselves. The old marker goes first, while its ids are still held.
void TMpChild3dF::vypisPozice() {
    setWindowTitle(QString::fromStdString(Camera.Readout()));
    DeleteMarker();
    if (TGDSpom* s = Disp().SpomGlob) {
        const TDPoint at{Camera.posX, Camera.posZ};
        FMarkCircle = s->AddCircle(at, 10, 11, 2, 10);
        FMarkLine = s->AddLine(at, Camera.MarkerEnd(), 11, 2, 10);
    }
}

void TMpChild3dF::SetPicked(int32_t value) {
    Camera.Picked = value;
    InitData(false);
    // Must follow InitData, which rebuilds Scene and may have reset Picked to 0.
    Camera.PickChanged(Scene);
    vypisPozice();
    View->update();
}

void TMpChild3dF::Tick() {
    // Keys count only while the window is active or the surface has the focus. The repaint below
    // runs on every tick regardless, so state changed elsewhere shows within about 30 ms.
    if (Camera.Step(View->FKeys, isActiveWindow() || View->hasFocus()))
        vypisPozice();
    View->update();
}

// Makes the 2D map see a left-button mouse event at a map point. evP keeps the exact coordinates,
// while the pixel position comes from rounded ones.
void TMpChild3dF::odesliEvent(uint16_t evTyp, const TDPoint& b1) {
    TMainPom* pom = Pom();
    TGDView* v = FirstView();
    if (!pom || !v)
        return;
    TEventRec e;
    e.ev = evTyp;
    e.evTime = platform::TickCount();
    e.evBroker = pom->GDB.get();
    e.evSender = v;
    e.evButton = platform::mbLeft;
    e.evShift.Include(platform::ssLeft);
    e.evP = e.evP_id = b1;
    const platform::TPoint px = v->LWorldToScr(int32_t(std::lround(b1.X)), int32_t(std::lround(b1.Y)));
    e.evx = px.X;
    e.evy = px.Y;
    e.evXY = px;
    // The message carries a pointer to the local e, so it must be handled before this method
    // returns.
    MessageBus().Send(MessageBus().MainWindow(), GDM_EVENT, 0, &e);
    // Lets queued follow-up messages finish, so that kreslim reads the resulting Status after a
    // click.
    MessageBus().processPendingMessages();
}

// Snaps to a measured point under the mouse and sends the map a move, or a press when zapsat is
// true. Away from a point a move follows the unprojected surface, and a click writes nothing.
void TMpChild3dF::kreslim(bool zapsat, int32_t x, int32_t y) {
    const int32_t value = View->PickAt(x, y);
    // Cleared before Unproject repaints the scene, so the old cursor mark cannot supply the depth
    // under the mouse.
    Cursor3d.X = Cursor3d.Y = 0;
    // Point values start at Pick3dPoints: Pick3dPoints + 4 stands for PointNumbers[4]. Elements
    // and symbols fall outside the range.
    const int32_t ordinal = value - Pick3dPoints;
    if (ordinal < 0 || ordinal >= int32_t(Scene.PointNumbers.size())) {
        T3dPoint at;
        if (!zapsat && View->Unproject(x, y, at)) {
            Cursor3d.H = at.H;
            odesliEvent(GDM_MOUSEMOVE, {at.X, at.Y});
        }
        return;
    }
    TGdsPoly* q = Drawing();
    TXyzObj0* list = q && q->Repos() ? q->Repos()->XSezObj.get() : nullptr;
    // GetBod also makes the found point the current one, which ActBod then reads.
    if (!list || !list->GetBod(Scene.PointNumbers[size_t(ordinal)]))
        return;
    const TDSezRec_2& b = list->XYZData()->ActBod->FBod();
    // A height of 0 is taken as no height, and the point is not snapped to.
    if (b.Z == 0)
        return;
    Cursor3d = {b.XY.X, b.XY.Y, b.Z};
    // Not null here: list came from Drawing, which already needed Pom.
    TMainPom& pom = *Pom();
    // Mode and height are set before the event goes out, so its handlers find them in place.
    pom.GDB->mod3d = true;
    pom.GDB->mod3dVyska = b.Z;
    if (!FirstView())
        return;
    if (!zapsat) {
        odesliEvent(GDM_MOUSEMOVE, b.XY);
        return;
    }
    odesliEvent(GDM_MOUSEDOWN, b.XY);
    if (pom.GDB->Status == 0)
        InitData(false);
    View->setFocus();
}

// The registry's window

TMpChild3dShellWindow::~TMpChild3dShellWindow() {
    Hide();
}

void TMpChild3dShellWindow::Show() {
    if (FWindow) {
        FWindow->show();
        return;
    }
    // Tested before the window is built; on failure OnHide tells the owner that nothing is shown.
    if (!OpenGl3dAvailable()) {
        ShellDialogs().ShowMessage("Chybí podpora OpenGL");
        if (OnHide)
            OnHide();
        return;
    }
    FWindow = new TMpChild3dF(FArea, [this] {
        // The window frees itself on close, so the pointer must be cleared or the next Show would
        // use a dead window.
        FWindow = nullptr;
        if (OnHide)
            OnHide();
    });
    FWindow->show();
}

void TMpChild3dShellWindow::Hide() {
    if (!FWindow)
        return;
    TMpChild3dF* w = FWindow;
    // Cleared before close, because the old window lives on until the event loop runs; a Show in
    // between then builds a new one.
    FWindow = nullptr;
    w->Detach();
    w->close(); // freed when the loop returns
}

} // namespace tarvo
