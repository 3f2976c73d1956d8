// Every one of the 18 vehicles, built headless from its real bundle by a finger through the input
// layer, part by part; each ends with its driving level requested and its progress mark written.

#include "engine/core/Log.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "tests/game/workshop/WorkshopDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;
using test::InputDriver;

TEST(AllVehicles, EachIsAssembledPartByPartAndDrivesOffToItsLevel) {
    for (int car = 0; car < 18; ++car) {
        SCOPED_TRACE(car);
        // A new Harness for each vehicle starts the game again with that vehicle's number in the
        // settings.
        Harness h(test::WorkshopConfig(car));
        InputDriver in(h);
        std::vector<std::string> requests;
        // "load request " is 13 characters long, so the text from there to the next space is the
        // scene's name. The sink writes into this round's requests, so it is removed before the
        // round ends.
        const int sink = AddTraceSink([&](std::string_view line) {
            if (line.starts_with("load request ")) requests.emplace_back(line.substr(13, line.find(' ', 13) - 13));
        });
        ASSERT_TRUE(test::OpenWorkshop(h));
        const std::string level = App::Data()->LevelSceneOf(car);
        const size_t parts = App::Data() ? Car::theCar->paths.size() : 0;
        size_t fitted = 0;
        // The count may go one past the number of parts: a surplus part then fails the equality
        // below, and a workshop that never finishes cannot loop for ever.
        while (AssembleView::assemblyState == AssemblyState::AssemblyState_Start && fitted <= parts) {
            // Leaving the loop, not the test, lets the checks below report how many parts were
            // fitted.
            if (!h.RunUntil(test::BeltReady, 5)) break;
            Part* part = test::GrabbablePart();
            ASSERT_NE(part, nullptr) << "every part on the belt can be grabbed";
            PartShadow* outline = test::OutlineFor(*part);
            ASSERT_NE(outline, nullptr);
            test::DragOnto(in, *part, *outline);
            EXPECT_EQ(part->State, PartState::PartState_Car) << "part " << part->PartId;
            ++fitted;
            h.RunFrames(2);
        }
        EXPECT_EQ(fitted, parts);
        ASSERT_EQ(AssembleView::assemblyState, AssemblyState::AssemblyState_End);
        EXPECT_FALSE(App::Data()->IsLevelPassed[car]) << "not marked before the closing sequence has run 3.5 s";
        // The mark is read only after the level has been requested, by which time the closing
        // sequence must have written it.
        ASSERT_TRUE(h.RunUntil([&] { return std::find(requests.begin(), requests.end(), level) != requests.end(); }, 15));
        EXPECT_TRUE(App::Data()->IsLevelPassed[car]);
        RemoveTraceSink(sink);
    }
}

}  // namespace
}  // namespace wr
