// The GL back end, drawn offscreen (SDL's offscreen driver with Mesa's EGL when there is
// no display) and checked pixel by pixel.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/sandbox/sandbox.h"
#include "engine/input/input.h"
#include "hosts/desktop/window.h"
#include "hosts/gl/gl_api.h"
#include "hosts/gl/gl_renderer.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

TEST(HeadlessRenderTest, ScreenshotWithoutAWindowFailsWithALogLine) {
    LogCapture log;
    EXPECT_EQ(CaptureFrame(), nullptr);
    EXPECT_FALSE(TakeScreenshot(::testing::TempDir() + "/never.png"));
    EXPECT_TRUE(log.Contains("no GL context"));
    EXPECT_EQ(GetRenderBackend(), nullptr);
}

using SandboxTest = test::EngineTest;

TEST_F(SandboxTest, CarDrivesOnTheKeysAndTheCameraFollows) {
    content::RegisterSandbox();
    ASSERT_TRUE(SceneManager::LoadScene("Sandbox"));
    Frames(30);  // settle on the suspension
    Transform* car = GameObject::FindPath("PlayerCar")->transform();
    Transform* cam = Camera::Main()->transform();
    Vec3 start = car->Position();
    Vec3 ahead = car->Forward();  // the model's nose: +z
    Input::Key(KeyCode::W, true);
    RunFor(2.0);
    Input::Key(KeyCode::W, false);
    EXPECT_GT(Vec3::Dot(car->Position() - start, ahead), 5.0f) << "W drives the car nose first";
    EXPECT_LT(std::fabs(car->Position().x - start.x), 1.0f);
    // The camera stays behind the car and looks at it.
    EXPECT_LT(cam->Position().z, car->Position().z);
    EXPECT_GT(Vec3::Dot(cam->Forward(), (car->Position() - cam->Position()).Normalized()), 0.9f);

    Input::Key(KeyCode::D, true);
    Input::Key(KeyCode::W, true);
    RunFor(1.0);
    EXPECT_GT(car->Position().x, start.x + 0.3f);  // steered right
    Input::Key(KeyCode::D, false);
    Input::Key(KeyCode::W, false);
    Input::Key(KeyCode::J, true);
    RunFor(3.0);
    Vec3 held = car->Position();
    RunFor(0.5);
    EXPECT_LT(Vec3::Distance(car->Position(), held), 0.05f);  // the handbrake stopped it
}

class GlRenderTest : public test::EngineTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // an explicit choice of the caller wins
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.hidden = true;
        o.vsync = false;
        std::string why;
        if (!Window::Open(o, &why)) skipReason_ = "no offscreen OpenGL 3.3 here: " + why;
    }
    static void TearDownTestSuite() { Window::Close(); }
    void SetUp() override {
        test::EngineTest::SetUp();
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        Screen::SetSize(640, 360);
    }

    static Color At(const Texture& frame, Vec2 screen) {
        return frame.GetPixel(int(screen.x), frame.Height() - 1 - int(screen.y));
    }
    static Camera* MakeCamera(Color clear) {
        GameObject* go = GameObject::Create("Cam");
        auto* c = go->AddComponent<Camera>();
        c->backgroundColor = clear;
        return c;
    }
    static Image* FullScreenImage(Transform* canvas, const char* name) {
        GameObject* go = CreateUIObject(name, canvas);
        RectTransform* r = GetRect(go);
        r->SetAnchors({0, 0}, {1, 1});
        r->SetOffsetMin({0, 0});
        r->SetOffsetMax({0, 0});
        return go->AddComponent<Image>();
    }

    static inline std::string skipReason_;
};

void ExpectColor(Color got, Color want, float tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(GlRenderTest, SandboxShowsSkyGroundCarAndCaption) {
    content::RegisterSandbox();
    ASSERT_TRUE(SceneManager::LoadScene("Sandbox"));
    Frames(20);
    auto frame = CaptureFrame();
    ASSERT_NE(frame, nullptr);
    frame->EncodePng(::testing::TempDir() + "/lumo_sandbox_test.png");  // for a look when it fails
    ASSERT_EQ(frame->Width(), 640);
    ASSERT_EQ(frame->Height(), 360);

    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto screen = [&](Vec3 world) {
        Vec3 s = cam->WorldToScreenPoint(world);
        EXPECT_GT(s.z, 0) << "behind the camera";
        return Vec2{s.x, s.y};
    };
    // Sky: above the car wash down the road, below the caption band.
    Vec2 sky = screen({0, 12, 92});
    ExpectColor(At(*frame, sky), cam->backgroundColor, 0.02f, "sky");
    // Grass beside the road, in front of the car.
    Color g = At(*frame, screen({-6.5f, 0, 6}));
    EXPECT_GT(g.g, g.r + 0.1f);
    EXPECT_GT(g.g, g.b + 0.1f);
    // The car's red body, seen from behind.
    Transform* body = GameObject::FindPath("PlayerCar/Body")->transform();
    Color c = At(*frame, screen(body->Position() + Vec3{0, 0, -1.0f}));
    EXPECT_GT(c.r, 0.6f);
    EXPECT_LT(c.g, 0.4f);
    EXPECT_LT(c.b, 0.4f);
    // Both captions: light glyph pixels inside their rectangles on the dark band.
    for (const char* name : {"Canvas/Caption", "Canvas/CaptionZh"}) {
        Rect r = GetRect(GameObject::FindPath(name))->ScreenRect();
        int bright = 0, total = 0;
        for (int y = int(r.y); y < int(r.YMax()); ++y)
            for (int x = int(r.x); x < int(r.XMax()); ++x, ++total) {
                Color p = At(*frame, {float(x), float(y)});
                if (p.r > 0.8f && p.g > 0.8f && p.b > 0.8f) ++bright;
            }
        EXPECT_GT(bright, total / 100) << name;
        EXPECT_LT(bright, total / 2) << name;
    }
}

// The programs written once compile as OpenGL ES 3.0 / WebGL 2 too, and draw the same
// picture. The desktop context takes "#version 300 es" where it has ES 3 compatibility
// (Mesa does); without it the comparison cannot run here.
TEST_F(GlRenderTest, TheEsProgramsDrawTheSamePictureAsTheDesktopOnes) {
    const char* probe = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    GLuint shader = gl::CreateShader(GL_VERTEX_SHADER);
    gl::ShaderSource(shader, 1, &probe, nullptr);
    gl::CompileShader(shader);
    GLint compiled = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    gl::DeleteShader(shader);
    if (!compiled) GTEST_SKIP() << "this GL context compiles no ES 3.0 shaders";

    content::RegisterSandbox();
    ASSERT_TRUE(SceneManager::LoadScene("Sandbox"));
    Frames(20);
    auto desktop = CaptureFrame();
    ASSERT_NE(desktop, nullptr);
    GlRenderer es(GlDialect::Es30);
    std::string why;
    ASSERT_TRUE(es.Init(why)) << why;
    // Drawn as a frame is drawn (bodies between their physics states), as CaptureFrame does.
    Engine::BeginDraw();
    es.RenderFrame();
    Engine::EndDraw();
    auto frame = es.ReadFrame();
    es.Shutdown();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Width(), desktop->Width());
    ASSERT_EQ(frame->Height(), desktop->Height());
    int differing = 0;
    for (int y = 0; y < frame->Height(); ++y)
        for (int x = 0; x < frame->Width(); ++x) {
            Color a = frame->GetPixel(x, y), b = desktop->GetPixel(x, y);
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 3.0f / 255.0f) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(GlRenderTest, CanvasDrawsGroupAlphaFillsAndSpriteTint) {
    MakeCamera(Color::Black());
    GameObject* canvas = CreateCanvas("Canvas");
    GetRect(canvas);  // the canvas covers the screen
    Image* half = FullScreenImage(canvas->transform(), "Half");
    half->color = Color(1, 0, 0, 1);
    half->type = Image::Type::Filled;
    half->fillMethod = Image::FillMethod::Horizontal;
    half->fillOrigin = 0;
    half->fillAmount = 0.5f;

    GameObject* faded = FullScreenImage(canvas->transform(), "Faded")->gameObject();
    faded->GetComponent<Image>()->SetEnabled(false);  // a plain stretched rect
    auto* group = faded->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Image* blue = FullScreenImage(faded->transform(), "Blue");
    blue->color = Color(0, 0, 1, 1);
    RectTransform* br = GetRect(blue->gameObject());
    br->SetAnchors({0, 0}, {1, 0.25f});

    // A sprite: green texture tinted by half white.
    GameObject* spriteGo = CreateUIObject("Sprite", canvas->transform());
    RectTransform* sr = GetRect(spriteGo);
    sr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    sr->SetSizeDelta({300, 300});       // canvas units: the canvas is 1920 x 1080
    sr->SetAnchoredPosition({0, 240});
    auto* img = spriteGo->AddComponent<Image>();
    img->sprite = Sprite::Create(Texture::Solid(4, 4, Color(0, 1, 0, 1)));
    img->color = Color(0.5f, 0.5f, 0.5f, 1);
    Frames(2);
    auto frame = CaptureFrame();
    ASSERT_NE(frame, nullptr);
    ExpectColor(At(*frame, {100, 200}), {1, 0, 0}, 0.02f, "filled half");
    ExpectColor(At(*frame, {540, 200}), {0, 0, 0}, 0.02f, "unfilled half");
    ExpectColor(At(*frame, {540, 45}), {0, 0, 0.5f}, 0.03f, "group alpha over black");
    ExpectColor(At(*frame, {100, 45}), {0.5f, 0, 0.5f}, 0.03f, "group alpha over red");
    ExpectColor(At(*frame, {320, 260}), {0, 0.5f, 0}, 0.03f, "tinted sprite");
}

TEST_F(GlRenderTest, GlyphsDrawnBeforeTheAtlasFillsUpKeepTheirShapes) {
    MakeCamera(Color::Black());
    GameObject* canvas = CreateCanvas("Canvas");
    GameObject* go = CreateUIObject("Caption", canvas->transform());
    RectTransform* r = GetRect(go);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
    auto* text = go->AddComponent<Text>();
    text->fontSize = 600;  // 200 pixels on this 640 x 360 screen: about a hundred fill the atlas
    text->alignment = TextAnchor::UpperLeft;
    text->wrap = false;
    text->color = Color::White();
    text->text = "路摩城";
    Frames(1);
    auto before = CaptureFrame();
    ASSERT_NE(before, nullptr);
    // The same first line followed by hundreds of other large glyphs (off screen): the
    // atlas fills up and starts over in the middle of this one text.
    for (uint32_t cp = 0x5000; cp < 0x5000 + 300; ++cp) {
        char utf8[4] = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F)), 0};
        text->text += utf8;
    }
    auto after = CaptureFrame();
    ASSERT_NE(after, nullptr);
    int differing = 0, lit = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 600; ++x) {
            Color a = before->GetPixel(x, y), b = after->GetPixel(x, y);
            if (std::fabs(a.r - b.r) > 0.02f) ++differing;
            if (a.r > 0.5f) ++lit;
        }
    EXPECT_GT(lit, 5000) << "the three glyphs are drawn";
    EXPECT_EQ(differing, 0) << "the first glyphs were drawn from a reused atlas";
}

TEST_F(GlRenderTest, ScrollViewClipsItsContentToTheViewport) {
    MakeCamera(Color::Black());
    GameObject* canvas = CreateCanvas("Canvas");
    Image* view = FullScreenImage(canvas->transform(), "Scroll");
    view->color = Color(0, 0, 0, 0);
    GetRect(view->gameObject())->SetAnchors({0, 0}, {0.5f, 1});  // the left half
    GameObject* content = FullScreenImage(view->transform(), "Content")->gameObject();
    GetRect(content)->SetAnchors({0, 0}, {2, 1});  // twice as wide as the view
    content->GetComponent<Image>()->color = Color(0, 1, 0, 1);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = GetRect(content);
    Image* after = FullScreenImage(canvas->transform(), "After");  // drawn later, unclipped
    GetRect(after->gameObject())->SetAnchors({0.9f, 0.9f}, {1, 1});
    after->color = Color(1, 0, 0, 1);
    Frames(1);
    auto frame = CaptureFrame();
    ASSERT_NE(frame, nullptr);
    ExpectColor(At(*frame, {100, 100}), {0, 1, 0}, 0.02f, "content inside the viewport");
    ExpectColor(At(*frame, {500, 100}), {0, 0, 0}, 0.02f, "content beyond the viewport is cut");
    ExpectColor(At(*frame, {630, 350}), {1, 0, 0}, 0.02f, "later siblings are not clipped");
}

TEST_F(GlRenderTest, CamerasDrawByDepthIntoTheirViewportsWithLighting) {
    Camera* main = MakeCamera(Color(0.2f, 0.2f, 0.2f));
    main->transform()->SetPosition({0, 0, -5});
    Camera* inset = MakeCamera(Color(1, 1, 0));
    inset->rect = {0.5f, 0, 0.5f, 1};
    inset->depth = 1;
    inset->transform()->SetPosition({0, 100, 0});  // sees nothing but its clear colour

    // A white cube lit straight on (the light travels along +z, into the cube's face).
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 1.0f;
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Cube");
    cube->transform()->SetPosition({-1.5f, 0, 0});
    Frames(1);
    auto frame = CaptureFrame();
    ASSERT_NE(frame, nullptr);
    Vec3 s = main->WorldToScreenPoint({-1.5f, 0, -0.5f});
    ExpectColor(At(*frame, {s.x, s.y}), {1, 1, 1}, 0.03f, "lit face: ambient plus full light, clamped");
    ExpectColor(At(*frame, {20, 20}), {0.2f, 0.2f, 0.2f}, 0.02f, "main camera's clear colour");
    ExpectColor(At(*frame, {600, 180}), {1, 1, 0}, 0.02f, "inset camera on the right half");

    sun->transform()->SetEulerAngles({0, 90, 0});  // grazing: the face gets ambient only
    frame = CaptureFrame();
    ExpectColor(At(*frame, {s.x, s.y}), {0.2f, 0.2f, 0.2f}, 0.03f, "ambient only");
}

TEST_F(GlRenderTest, StaticBatchesDrawOncePerMaterialAndWhatIsOutOfViewIsSkipped) {
    Camera* cam = MakeCamera(Color(0, 0, 0));
    cam->transform()->SetPosition({0, 0, -10});
    RenderSettings::SetAmbientLight(Color(1, 1, 1));
    auto red = Material::Create(Color(1, 0, 0), "Unlit/Color");
    auto blue = Material::Create(Color(0, 0, 1), "Unlit/Color");
    GameObject* town = GameObject::Create("Town");
    for (int i = 0; i < 40; ++i) {
        GameObject* c = CreatePrimitive(PrimitiveType::Cube, "Box", town->transform(), i % 2 ? red : blue);
        c->transform()->SetPosition({-3.9f + 0.2f * float(i), i % 2 ? 1.0f : -1.0f, 0});
        c->transform()->SetLocalScale({0.15f, 0.5f, 0.15f});
    }
    StaticBatcher batcher;
    batcher.AddRenderers(town);
    EXPECT_EQ(batcher.PieceCount(), 40);
    EXPECT_EQ(batcher.Build(town->transform(), "Batch"), 2);
    // Behind the camera, and far too small to cover a pixel: neither is drawn.
    CreatePrimitive(PrimitiveType::Cube, "Behind")->transform()->SetPosition({0, 0, -30});
    GameObject* speck = CreatePrimitive(PrimitiveType::Cube, "Speck");
    speck->transform()->SetPosition({0, 0, 600});
    speck->transform()->SetLocalScale({0.05f, 0.05f, 0.05f});
    Frames(1);  // the merged boxes' own renderers are gone at the end of the frame
    EXPECT_EQ(MeshRenderer::All().size(), 4u);
    auto frame = CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(LastRenderStats().drawCalls, 2);
    EXPECT_EQ(LastRenderStats().culled, 2);
    // The merged boxes stand where the originals stood.
    Vec3 r = cam->WorldToScreenPoint({-3.7f, 1.0f, -0.075f}), b = cam->WorldToScreenPoint({-3.9f, -1.0f, -0.075f});
    ExpectColor(At(*frame, {r.x, r.y}), {1, 0, 0}, 0.02f, "a red box, top row");
    ExpectColor(At(*frame, {b.x, b.y}), {0, 0, 1}, 0.02f, "a blue box, bottom row");
}

// Two texels, red then blue: filtering at the edges shows whether the far side wraps in.
std::shared_ptr<Texture> RedBlue() {
    return Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
}

TEST_F(GlRenderTest, SpritesStopAtTheirEdgesWhileMeshTexturesTile) {
    Camera* cam = MakeCamera(Color::Black());
    cam->transform()->SetPosition({0, 0, -5});
    // A quad on the left tiling the texture twice across.
    auto mat = Material::Create(Color::White(), "Unlit/Texture");
    mat->mainTexture = RedBlue();
    mat->mainTextureScale = {2, 1};
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "Tiled", nullptr, mat);
    quad->transform()->SetPosition({-2.5f, 0, 0});
    quad->transform()->SetLocalScale({2, 2, 1});
    // A sprite on the right, magnified many times.
    GameObject* canvas = CreateCanvas("Canvas");
    GameObject* spriteGo = CreateUIObject("Sprite", canvas->transform());
    RectTransform* sr = GetRect(spriteGo);
    sr->SetAnchors({0.75f, 0.5f}, {0.75f, 0.5f});
    sr->SetSizeDelta({600, 600});  // canvas units: 200 pixels on this screen
    spriteGo->AddComponent<Image>()->sprite = Sprite::Create(RedBlue());
    Frames(1);
    auto frame = CaptureFrame();
    ASSERT_NE(frame, nullptr);
    Rect r = sr->ScreenRect();
    ExpectColor(At(*frame, {r.x + 1, r.y + r.height / 2}), {1, 0, 0}, 0.05f, "the sprite's left edge stays red");
    ExpectColor(At(*frame, {r.XMax() - 2, r.y + r.height / 2}), {0, 0, 1}, 0.05f, "its right edge stays blue");
    // Across the quad: red, blue, red, blue at the texel centres of the two tiles.
    for (int i = 0; i < 4; ++i) {
        Vec3 p = cam->WorldToScreenPoint({-3.5f + 0.25f + 0.5f * float(i), 0, 0});
        ExpectColor(At(*frame, {p.x, p.y}), i % 2 == 0 ? Color(1, 0, 0) : Color(0, 0, 1), 0.05f, "the mesh texture repeats");
    }
}

TEST_F(GlRenderTest, AFaceIsSeenFromTheSideItsNormalsPointTo) {
    Camera* cam = MakeCamera(Color::Black());
    cam->transform()->SetPosition({0, 0, -5});  // looking along +z
    auto green = Material::Create(Color(0, 1, 0), "Unlit/Color");
    // A square at z = 0 in both windings, with normals towards the camera (-z), away
    // from it, or none; and one mirrored by its transform.
    struct Case { const char* what; bool clockwise; float normalZ; bool withNormals; float scaleX; bool seen; };
    const Case cases[] = {
        {"counter-clockwise, normals to the camera", false, -1, true, 1, true},
        {"clockwise, normals to the camera", true, -1, true, 1, true},
        {"normals away: its back", false, 1, true, 1, false},
        {"no normals: two-sided", false, 0, false, 1, true},
        {"mirrored, normals to the camera", false, -1, true, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        if (c.withNormals) mesh->normals.assign(4, {0, 0, c.normalZ});
        mesh->uv.assign(4, {0, 0});
        mesh->indices = c.clockwise ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
        GameObject* go = GameObject::Create("Square");
        go->transform()->SetLocalScale({c.scaleX, 1, 1});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(green);
        auto frame = CaptureFrame();
        ASSERT_NE(frame, nullptr);
        ExpectColor(At(*frame, {320, 180}), c.seen ? Color(0, 1, 0) : Color(0, 0, 0), 0.02f, c.what);
        GameObject::Destroy(go);
        Frames(1);  // gone before the next case
    }
}

TEST_F(GlRenderTest, SmallMeshesOfOneMaterialGoOutAsOneDrawAndStayInPlace) {
    Camera* cam = MakeCamera(Color(0, 0, 0));
    cam->transform()->SetPosition({0, 0, -10});
    // Lit straight on: a box's near face is bright, its far face (seen only through a
    // wrongly wound near face) would get the ambient light alone.
    GameObject::Create("Sun")->AddComponent<Light>()->intensity = 1.0f;
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    auto red = Material::Create(Color(1, 0, 0));
    auto blue = Material::Create(Color(0, 0, 1));
    std::vector<Transform*> boxes;
    for (int i = 0; i < 12; ++i) {
        GameObject* c = CreatePrimitive(PrimitiveType::Cube, "Box", nullptr, i == 5 ? blue : red);
        c->transform()->SetPosition({-3.3f + 0.6f * float(i), i % 2 ? 1.0f : -1.0f, 0});
        // One mirrored, one squashed: both still show their outsides.
        c->transform()->SetLocalScale({i == 3 ? -0.4f : 0.4f, i == 7 ? 0.2f : 0.4f, 0.4f});
        boxes.push_back(c->transform());
    }
    Frames(1);
    auto frame = CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(LastRenderStats().drawCalls, 2) << "the red boxes together, the blue one alone";
    EXPECT_EQ(LastRenderStats().triangles, 12 * 12);
    for (size_t i = 0; i < boxes.size(); ++i) {
        Vec3 s = cam->WorldToScreenPoint(boxes[i]->Position());
        ExpectColor(At(*frame, {s.x, s.y}), i == 5 ? Color(0, 0, 1) : Color(1, 0, 0), 0.02f, "a box where it stands");
    }
    Vec3 gap = cam->WorldToScreenPoint({-3.0f, 0, 0});
    ExpectColor(At(*frame, {gap.x, gap.y}), {0, 0, 0}, 0.02f, "nothing between the rows");
}

TEST_F(GlRenderTest, ScreenshotWritesAPngOfTheFrame) {
    MakeCamera(Color(0, 0.5f, 1));
    Frames(1);
    std::string path = ::testing::TempDir() + "/lumo_shot.png";
    ASSERT_TRUE(TakeScreenshot(path));
    auto back = Texture::FromFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 640);
    ExpectColor(back->GetPixel(10, 10), {0, 0.5f, 1}, 0.02f, "read back");
    EXPECT_FALSE(TakeScreenshot("/no/such/dir/shot.png"));
}

TEST_F(GlRenderTest, ResizingTheWindowResizesTheScreenTheFrameAndTheCanvasScaleAndF11TogglesFullscreen) {
    MakeCamera(Color::Black());
    GameObject* canvas = CreateCanvas("Canvas");
    Image* right = FullScreenImage(canvas->transform(), "RightHalf");
    GetRect(right->gameObject())->SetAnchors({0.5f, 0}, {1, 1});
    right->color = Color(1, 0, 0, 1);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 400, 300);  // a narrower shape than the 16:9 reference
    ASSERT_TRUE(Window::PollEvents());
    Frames(1);
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 300);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 400.0f / 1920.0f);  // matched on width
    auto frame = CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 400);
    EXPECT_EQ(frame->Height(), 300);
    ExpectColor(At(*frame, {190, 150}), {0, 0, 0}, 0.02f, "left of the middle");
    ExpectColor(At(*frame, {210, 150}), {1, 0, 0}, 0.02f, "right half follows the new width");
    SDL_SetWindowSize(window, 640, 360);
    Window::PollEvents();
    EXPECT_EQ(Screen::Width(), 640);

    // F11 toggles fullscreen both ways.
    for (bool expect : {true, false}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
        Window::PollEvents();
        EXPECT_EQ(Window::IsFullscreen(), expect);
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, expect);
    }
}

TEST_F(GlRenderTest, WindowEventsFeedKeysMouseAndFingers) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;  // from the top of the window
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 4242;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    ASSERT_TRUE(Window::PollEvents());
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), (Vec2{10, 340}));
    // The mouse is finger 0; the screen's finger takes the next free id.
    ASSERT_EQ(Input::TouchCount(), 2);
    for (const Touch& t : Input::Touches()) {
        if (t.fingerId == 0) EXPECT_EQ(t.position, (Vec2{10, 340}));
        else {
            EXPECT_EQ(t.fingerId, 1);
            EXPECT_EQ(t.position, (Vec2{320, 270}));
        }
    }
    e = {};
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 4242;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(Window::PollEvents());  // the user closed the window
    Frames(2);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::TouchCount(), 1);  // the mouse's finger is still down
}

// Fingers on the screen are fingers of their own, whatever the mouse does: a finger that
// comes first does not take the mouse's finger 0, and two devices' equal SDL finger ids
// stay two fingers.
TEST_F(GlRenderTest, ScreenFingersNeverMergeWithTheMouseOrEachOther) {
    auto finger = [](Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 2, 7, 0.75f, 0.5f);
    ASSERT_TRUE(Window::PollEvents());
    Frames(1);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 10;
    SDL_PushEvent(&e);
    ASSERT_TRUE(Window::PollEvents());
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 3);
    std::vector<int> ids;
    for (const Touch& t : Input::Touches()) ids.push_back(t.fingerId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
    finger(SDL_FINGERUP, 1, 7, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 2, 7, 0.75f, 0.5f);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    Window::PollEvents();
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace lumo
