/*
 * Fills the program's hooks with small lambdas that lead to the skins, the about box and the tips,
 * and adds a builder for clock and panel.
 */
#include "appearance/register.h"

#include "appearance/about.h"
#include "appearance/clock.h"
#include "appearance/skins.h"
#include "appearance/tips.h"
#include "shell/program.h"

namespace vendaro {

void RegisterAppearance(Program& program)
{
    Hooks& h = program.hooks;
    h.InitSkinLists = [] { InitSkinLists(); };
    h.About = [] { ShowAbout(); };
    h.ShowTips = [] { ShowTipsDialog(); };
    h.BuildTabs.push_back([](Main& main) {
        BuildClock(main);
        ConnectAppearancePanel(main);
    });
}

} // namespace vendaro
