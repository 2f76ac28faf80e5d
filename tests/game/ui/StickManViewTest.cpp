/*
 * Checks the figure that shows the player's rider and bike in the menus: that it wears what the
 * player has equipped, that trying on a piece changes just the parts this piece covers, and that
 * nothing is painted outside its box. Figure builds a running game, puts home away and hangs one
 * StickManView on a canvas of its own. The sprites are compared by pointer with those in
 * EquipmentData, and the drawing is judged from the vertices of a draw list.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/DrawList.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UIFactory.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/app/GameWorld.hpp"
#include "game/flow/Controller.hpp"
#include "game/profile/Equipment.hpp"
#include "game/profile/EquipmentData.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/ui/Home.hpp"
#include "game/ui/StickManView.hpp"
#include "support/GameFixture.hpp"

namespace {

using game::EquipmentData;
using game::EquipmentType;
using game::FigurePart;
using game::StickManView;

// A figure on a canvas of its own over the home screen, drawn into a draw list.
struct Figure {
    // Declared first, so the game exists before the view is added to its scene and is destroyed
    // after the other members.
    testing_support::GameFixture fx;
    StickManView* view = nullptr;
    engine::DrawList list;
    engine::RectF box{200, 300, 600, 500};

    Figure() {
        EXPECT_TRUE(fx.StepUntil([] { return game::Controller::Instance->isHome; }, 60 * 5));
        // The home screen's own canvas is put away: the figure's is all the UI draws.
        game::Home::Instance->Deactive();
        engine::UIFactory f(fx.scene());
        engine::Canvas* canvas = f.MakeCanvas("Figure", 40);
        engine::GameObject* go = fx.scene().CreateObject("StickMan", canvas->gameObject());
        // Placed with the same box that Draw checks against, so the two can't drift apart. The
        // steps after the component is added give the view its first frames.
        engine::RectTransform::Of(go)->Place({box.x, box.y}, {box.w, box.h});
        view = go->AddComponent<StickManView>();
        fx.Step(2);
    }
    const EquipmentData::Set& Set(int id) const { return EquipmentData::Instance->Get(id); }
    const engine::Sprite* Part(FigurePart p) const { return view->bodyParts[static_cast<size_t>(p)]; }
    // The figure's triangles in the draw list, and whether every one lies in its box.
    int Draw(bool* isInside) {
        // The list is emptied first, so the count and the check cover this one painting.
        list.Clear();
        fx.world().ui().Paint(list);
        *isInside = true;
        // One unit of slack is allowed on each side. With the box at 200, 300 and 600 by 500 in
        // size, x may run from 199 to 801 and y from 299 to 801.
        for (const engine::Vertex& v : list.mesh().vertices) {
            if (v.x < box.x - 1 || v.x > box.x + box.w + 1 || v.y < box.y - 1 || v.y > box.y + box.h + 1)
                *isInside = false;
        }
        return list.mesh().triangleCount();
    }
};

}  // namespace

TEST(StickManView, WearsThePlayersEquipmentAndFitsItsBox) {
    Figure fig;
    ASSERT_GE(EquipmentData::Instance->sets.size(), 2u);
    const game::PlayerController& player = *game::PlayerController::Instance;
    const auto idOf = [&](EquipmentType t) {
        const game::Equipment* e = player.property.currentEquipments[static_cast<size_t>(t)];
        // An empty slot counts as set 0, so the comparisons below also hold for a player who wears
        // nothing of that type.
        return e != nullptr ? e->id : 0;
    };
    EXPECT_EQ(fig.Part(FigurePart::Head), fig.Set(idOf(EquipmentType::Helmet)).head);
    EXPECT_EQ(fig.Part(FigurePart::Body), fig.Set(idOf(EquipmentType::Armor)).body);
    EXPECT_EQ(fig.Part(FigurePart::ArmFront), fig.Set(idOf(EquipmentType::Armor)).arm);
    EXPECT_EQ(fig.Part(FigurePart::FootBack), fig.Set(idOf(EquipmentType::Gloves)).foot);
    EXPECT_EQ(fig.view->bikeSR, fig.Set(idOf(EquipmentType::Bike)).bike);
    for (const engine::Sprite* s : fig.view->bodyParts) EXPECT_NE(s, nullptr);
    bool isInside = false;
    // The lower bound guards the check that follows: a figure that painted nothing would have no
    // vertex outside its box and would pass.
    EXPECT_GT(fig.Draw(&isInside), 100);
    EXPECT_TRUE(isInside);
}

// The three wearable types share out the ten parts, 0 to 9, without overlap. The bike's -1 matches
// no index, so for that case all ten body parts must stay as they were.
TEST(StickManView, TryingAPieceOnChangesOnlyWhatItCovers) {
    struct Case {
        EquipmentType type;
        std::set<int> parts;  // figure parts it dresses; -1 the bike
    };
    const Case cases[] = {
        {EquipmentType::Helmet, {4}},
        {EquipmentType::Armor, {0, 1, 2, 3, 5}},
        {EquipmentType::Gloves, {6, 7, 8, 9}},
        {EquipmentType::Bike, {-1}},
    };
    Figure fig;
    // Takes the last set in the data, which keeps the test working when sets are added.
    const int other = static_cast<int>(EquipmentData::Instance->sets.size()) - 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(game::ToString(c.type));
        // The view is prepared anew for each piece, and the sprites are noted before Try, so a
        // comparison shows what this one piece changed and not what an earlier one left behind.
        fig.view->PrepareView();
        // A copy of the sprite pointers, not a reference, as Try changes the view's own array.
        const auto before = fig.view->bodyParts;
        const engine::Sprite* bike = fig.view->bikeSR;
        game::Equipment piece;
        piece.type = c.type;
        piece.id = other;
        fig.view->Try(piece);
        for (int i = 0; i < game::RiderParts::kFigureParts; ++i) {
            const bool isCovered = c.parts.count(i) != 0;
            const engine::Sprite* now = fig.view->bodyParts[static_cast<size_t>(i)];
            // Parts the piece covers are skipped, as the two sets might share a sprite. One
            // covered part for each wearable type is compared with the new set further down.
            if (!isCovered) {
                EXPECT_EQ(now, before[static_cast<size_t>(i)]) << "part " << i;
            }
        }
        const EquipmentData::Set& set = fig.Set(other);
        if (c.type == EquipmentType::Helmet) EXPECT_EQ(fig.Part(FigurePart::Head), set.head);
        if (c.type == EquipmentType::Armor) EXPECT_EQ(fig.Part(FigurePart::Body), set.body);
        if (c.type == EquipmentType::Gloves) EXPECT_EQ(fig.Part(FigurePart::LegFront), set.leg);
        // Checked in all four cases: the bike's sprite comes from the new set when a bike is tried
        // on and stays the noted one otherwise.
        EXPECT_EQ(fig.view->bikeSR, c.type == EquipmentType::Bike ? set.bike : bike);
    }
}
