// The grouped parameter menu the XY pad picks its parameters from.
#include "GeneratorFixture.h"

// The order of the groups matters as well as their captions, since other checks reach a group by
// its position, such as MIXER at 3.
TEST_F(GeneratorTest, PadMenuOffersNoneThenEighteenGroups)
{
    const GeneratParClass::PadMenu menu = engine->padMenu();
    EXPECT_EQ(menu.none.caption, QStringLiteral("NONE"));
    EXPECT_EQ(menu.none.tag, GeneratParClass::PadNone);
    QStringList captions;
    for (const auto &g : menu.groups)
        captions << g.caption;
    EXPECT_EQ(captions, (QStringList{"OSCILLATOR 1", "OSCILLATOR 2", "GLIDE", "MIXER", "FILTER", "OVERDRIVE",
                                     "ENV ROUTING", "ENVELOPE 1", "ENVELOPE 2", "VINTAGE", "EFFECT", "REVERB",
                                     "ARP", "CLOCK", "UNISON", "LFO 1", "LFO 2", "MODULATION"}));

    // Items carry list indexes in list order; the left-out groups' parameters are nowhere.
    QList<int> tags;
    for (const auto &g : menu.groups) {
        ASSERT_FALSE(g.items.isEmpty()) << g.caption.toStdString();
        // The strict comparison refuses a repeated index as well as a wrong order.
        for (int i = 1; i < g.items.size(); ++i)
            EXPECT_LT(g.items[i - 1].tag, g.items[i].tag);
        for (const auto &item : g.items)
            tags << item.tag;
    }
    for (int parameter : {32, 33, 156, 180, 181, 182, 159, 170, 178})
        EXPECT_FALSE(tags.contains(entryOf(parameter))) << parameter;
    // 171 list entries less the 26 left out make 145. The total catches a parameter that was
    // dropped without being among those named above.
    EXPECT_EQ(tags.size(), 171 - 20 - 3 - 3);

    const auto &osc1 = menu.groups.first();
    EXPECT_EQ(osc1.items.first().caption, QStringLiteral("OSC 1 FREQUENCY"));
    EXPECT_EQ(osc1.items.first().tag, 10) << "the list index, not the parameter number";
    EXPECT_EQ(menu.groups[3].items.first().tag, 0) << "MIXER holds the first entry";
}

// Pad_Pop builds the menu, hands it to the installed runner and returns the runner's answer.
// Without a runner it must answer as if the user had closed the menu.
TEST_F(GeneratorTest, PadPopAnswersWhatTheMenuChoseAndIgnoresExclusions)
{
    EXPECT_EQ(engine->Pad_Pop(), GeneratParClass::PadDismissed) << "no menu installed";

    GeneratParClass::PadMenu seen;
    // Stands in for the user: it keeps a copy of the menu for the size check and picks the first
    // MIXER entry.
    GeneratParClass::setPadMenuRunner([&](const GeneratParClass::PadMenu &m) {
        seen = m;
        return m.groups[3].items.first().tag;
    });
    // 0 is a real list index here, so a caller must not take it for an empty answer.
    EXPECT_EQ(engine->Pad_Pop(100, 200), 0);
    const int before = seen.groups[0].items.size();
    excludeAll();
    engine->Pad_Pop();
    EXPECT_EQ(seen.groups[0].items.size(), before);
    // The runner is shared by the whole class and refers to the local variable seen, so it has to
    // be removed before this test returns.
    GeneratParClass::setPadMenuRunner({});
}
