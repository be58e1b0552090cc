// The catalogue's story end to end: built at start, an NRPN from the instrument finds its
// descriptor, the value is clamped and shown as text, and a change made on the panel leaves
// under the descriptor's NRPN.
#include "params/ModelSelect.h"
#include "params/ParamHooks.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"

#include <gtest/gtest.h>

TEST(CatalogueWalkthrough, FromWireToTextAndFromPanelToWire)
{
    ModelSelect::MODEL_ID = ModelSelect::ModelModule;
    Ror_2_Module::Load_P12_Parameters();

    // The instrument turns its effect-type selector: NRPN 43 with the value 9.
    const qint64 parameter = Ror_2_Module::ParameterForNrpn(43);
    ASSERT_EQ(parameter, 43);
    QvLVirCont &type = *Ror_2_Module::Par(parameter);
    type.setValue(Ror_2_Module::ClampReceived(parameter, 9), false);
    EXPECT_EQ(type.get_Label(), QStringLiteral("FX TYPE"));
    EXPECT_EQ(type.get_Caption(), QStringLiteral("DISTORTION"));
    EXPECT_EQ(RIR_5_Module::ParGroupName(type.Group), QStringLiteral("EFFECT"));
    // ... and the knobs of the effect section now read as the distortion's.
    EXPECT_EQ(Ror_2_Module::Par(45)->Label, QStringLiteral("LEVEL"));

    // A cutoff far beyond its range arrives; it is stored at the top of the range.
    QvLVirCont &cutoff = *Ror_2_Module::Par(Ror_2_Module::ParameterForNrpn(34));
    cutoff.setValue(Ror_2_Module::ClampReceived(34, 2000), false);
    EXPECT_EQ(cutoff.xValue, 1023);

    // On the panel the user switches the sequencer on: it leaves as NRPN 4198, not 188.
    qint64 sentNrpn = -1;
    qint64 sentValue = -1;
    const auto saved = ParamHooks::sendParamChange;
    ParamHooks::sendParamChange = [&](qint64, qint64, qint64, qint64 nrpn, qint64 value, bool) {
        sentNrpn = nrpn;
        sentValue = value;
    };
    Ror_2_Module::Par(188)->setValue(1, true);
    ParamHooks::sendParamChange = saved;
    EXPECT_EQ(sentNrpn, 4198);
    EXPECT_EQ(sentValue, 1);
    EXPECT_EQ(Ror_2_Module::ParameterForNrpn(sentNrpn), 188);
}
