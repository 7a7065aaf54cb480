/*
 * Checks how a renderer picks the material it draws with, how shaders are looked up by name, and
 * the geometry of the built-in primitives. The material test gives two cubes one shared material,
 * so the second renderer shows whether an edit made through the first leaks out. Its steps build
 * on each other: the instance must exist before a shared assignment can drop it. The shader and
 * mesh tests stand alone.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

using MaterialTest = test::EngineTest;

TEST_F(MaterialTest, GetMaterialMakesOneInstancePerRendererAndLeavesTheSharedOneAlone) {
    auto paint = Material::Create(Color::Hex(0xff0000));
    paint->name = "Paint";
    auto* a = CreatePrimitive(PrimitiveType::Cube, "A", nullptr, paint)->GetComponent<MeshRenderer>();
    auto* b = CreatePrimitive(PrimitiveType::Cube, "B", nullptr, paint)->GetComponent<MeshRenderer>();

    auto inst = a->GetMaterial();
    EXPECT_NE(inst, paint);
    EXPECT_EQ(a->GetMaterial(), inst);  // kept after the first call
    EXPECT_EQ(inst->name, "Paint (Instance)");
    inst->color = Color::Hex(0x00ff00);
    EXPECT_EQ(paint->color, Color::Hex(0xff0000));
    EXPECT_EQ(a->DrawnMaterial(), inst);
    EXPECT_EQ(b->DrawnMaterial(), paint);
    EXPECT_EQ(a->SharedMaterial(), paint);

    // Assigning a shared material drops the instance; SetMaterial makes its argument the
    // renderer's own.
    auto dirty = Material::Create(Color::Hex(0x705030));
    a->SetSharedMaterial(dirty);
    EXPECT_FALSE(a->HasMaterialInstance());
    EXPECT_EQ(a->DrawnMaterial(), dirty);
    // Starts from a renderer with no material of its own, so getting the same object back shows
    // that the argument was adopted, not copied.
    b->SetMaterial(dirty);
    EXPECT_EQ(b->GetMaterial(), dirty);
}

TEST_F(MaterialTest, ShadersAreFoundByNameAndUnknownNamesFallBackToStandard) {
    LogCapture log;
    EXPECT_TRUE(Shader::Find("Standard")->IsLit());
    EXPECT_FALSE(Shader::Find("Unlit/Color")->IsLit());
    EXPECT_TRUE(Shader::Find("Particles/Additive")->IsTransparent());
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    EXPECT_TRUE(log.Contains("No/Such"));
    // A null shader goes into the constructor here, and the material must still end up with a
    // usable one.
    Material m(Shader::Find("No/Such"));
    EXPECT_EQ(m.GetShader()->Name(), "Standard");
}

TEST_F(MaterialTest, PrimitivesHaveTheirUsualSizesAndOutwardNormals) {
    struct Case { PrimitiveType type; Vec3 size; };
    for (Case c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                   Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                   Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}}}) {
        auto m = Mesh::Primitive(c.type);
        SCOPED_TRACE(m->name);
        Vec3 size = m->GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        // These sizes are asserted, not just expected, because the loops below index normals by
        // vertex number.
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
        // On a solid centred on the origin an outward normal points the same way as the position:
        // cube corner (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5. A flat mesh through the
        // origin would give 0.
        if (c.type == PrimitiveType::Cube || c.type == PrimitiveType::Sphere) {
            for (size_t i = 0; i < m->vertices.size(); ++i) EXPECT_GT(Vec3::Dot(m->vertices[i], m->normals[i]), 0.0f);
        }
    }
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube), Mesh::Primitive(PrimitiveType::Cube));
}

}  // namespace
}  // namespace lumo
