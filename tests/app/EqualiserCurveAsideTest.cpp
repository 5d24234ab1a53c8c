// The equaliser's curve put aside and brought back with no window open, as
// a host or a render would switch it.

#include "app/EqualiserCurveAside.h"
#include "TestSupport.h"
#include "engine/ParamIDs.h"

#include <gtest/gtest.h>

using TestSupport::getParameter;
using TestSupport::setParameter;

namespace
{
struct Setting
{
    const char* id;
    float value;
};

// A curve with every one of the twelve values its own, none of them zero.
const Setting curve[] = {
    { ParamIDs::eq31, 1.5f },  { ParamIDs::eq62, -2.0f }, { ParamIDs::eq125, 3.2f }, { ParamIDs::eq250, -4.1f },
    { ParamIDs::eq500, 5.0f }, { ParamIDs::eq1k, -6.3f }, { ParamIDs::eq2k, 7.7f },  { ParamIDs::eq4k, -8.0f },
    { ParamIDs::eq8k, 9.9f },  { ParamIDs::eq16k, -11.5f }, { ParamIDs::eqVol, -3.0f }, { ParamIDs::eqGain, 2.4f },
};

class CurveAside : public testing::Test
{
protected:
    CurveAside()
    {
        for (const auto& [id, value] : curve)
            setParameter (processor, id, value);
    }

    void expectCurve (CorvaneProcessor& which) const
    {
        for (const auto& [id, value] : curve)
            EXPECT_NEAR (getParameter (which, id), value, 1e-4f) << id;
    }

    static void expectFlat (CorvaneProcessor& which)
    {
        for (const auto& setting : curve)
            EXPECT_FLOAT_EQ (getParameter (which, setting.id), 0.0f) << setting.id;
    }

    CorvaneProcessor processor;
    EqualiserCurveAside aside { processor.parameters };
};
} // namespace

TEST_F (CurveAside, KeepsTheTwelveValuesInTheTreeAndBringsThemBack)
{
    ASSERT_FALSE (aside.isAside());
    aside.setAside (true);
    EXPECT_TRUE (aside.isAside());
    expectFlat (processor);
    const auto kept = processor.parameters.state.getChildWithName (EqualiserCurveAside::asideType);
    ASSERT_TRUE (kept.isValid());
    for (const auto& [id, value] : curve)
        EXPECT_NEAR (static_cast<double> (kept.getProperty (id)), value, 1e-4) << id;

    // Something else (a preset, an automation) moves a band meanwhile: the
    // curve comes back as it was put aside.
    setParameter (processor, ParamIDs::eq1k, 4.0f);
    aside.setAside (false);
    EXPECT_FALSE (aside.isAside());
    EXPECT_FALSE (processor.parameters.state.getChildWithName (EqualiserCurveAside::asideType).isValid());
    expectCurve (processor);
}

TEST_F (CurveAside, SwitchingToWhatItIsChangesNothing)
{
    aside.setAside (false);
    expectCurve (processor);

    aside.setAside (true);
    aside.setAside (true);   // the zeros do not replace the curve kept
    expectFlat (processor);
    aside.setAside (false);
    expectCurve (processor);
}

// The curve aside is part of the state: a restart with the equaliser off
// keeps it, and a second object over the same tree sees it.
TEST_F (CurveAside, OutlivesARestart)
{
    aside.setAside (true);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    CorvaneProcessor restarted;
    restarted.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EqualiserCurveAside restartedAside { restarted.parameters };
    EXPECT_TRUE (restartedAside.isAside());
    expectFlat (restarted);
    restartedAside.setAside (false);
    expectCurve (restarted);
}
