// Which parameter a host links to a control (hosts ask through the editor).
#include "ProductEditorFixture.h"

using namespace tk::vx;
using namespace tk::vx::quorvenda;
using tk::vx::quorvenda::test::ProductEditorTest;

TEST_F (ProductEditorTest, EveryControlMapsToItsParameterAndEverythingElseToNone)
{
    auto& m = main();
    auto& panel = m.getBandpassPanel();

    struct Case
    {
        juce::Component* component;
        int index;
    };
    std::vector<Case> cases = {
        {&m.getProminenceSlider(), 0},
        {&m.getProminenceSlider().getSlider(), 0},
        {&m.getProminenceSlider().getNameLabel(), 0},
        {&m.getLevelTrimSlider().getMaxValueLabel(), 1},
        {&m.getWidthSlider().getMinValueLabel(), 2},
        {&m.getLinkButton(), 10},
        {&panel.getTitleLabel(), -1},
        {&panel, -1},
        {&m, -1},
        {editor.get(), -1},
    };

    for (int channel = 0; channel < 3; ++channel)
    {
        auto& strip = m.getFader (channel);
        cases.push_back ({&strip.getFader(), 11 + channel});
        cases.push_back ({&strip.getMuteButton(), 7 + channel});
        cases.push_back ({&strip.getChannelLabel(), -1});
        cases.push_back ({&strip, -1});
        // The fader's value box is a child of the fader.
        for (auto* child : strip.getFader().getChildren())
            cases.push_back ({child, 11 + channel});
    }

    for (auto* button : panel.getSlopeButtons (4))
        cases.push_back ({button, 4});
    for (auto* button : panel.getSlopeButtons (6))
        cases.push_back ({button, 6});

    for (const auto& c : cases)
    {
        EXPECT_EQ (m.parameterIndexForComponent (*c.component), c.index) << c.component->getName();
        EXPECT_EQ (editor->getControlParameterIndex (*c.component), c.index) << c.component->getName();
    }
}

TEST_F (ProductEditorTest, BandpassThumbIsTakenFromTheMouseAtEveryScale)
{
    setOnMessageThread (3, 100.0f);
    setOnMessageThread (5, 5000.0f);

    auto& slider = main().getBandpassPanel().getSlider();
    juce::Point<float> mouse;
    main().mouseScreenPosition = [&mouse]
    { return mouse; };

    for (const auto& windowSize : {juce::Point<int> (725, 625), juce::Point<int> (1450, 1250)})
    {
        SCOPED_TRACE (windowSize.toString());
        editor->setSize (windowSize.x, windowSize.y);

        // Painting places the value labels beside their thumbs. On the 434-pixel slider the track
        // runs from 8 to 426 (the thumb radius); 100 Hz and 5000 Hz lie at 11.0 % and 57.4 % of the
        // range (skew 0.4), at 53.9 and 247.8; each label starts one radius right of its thumb,
        // at 61 and 255. The threshold is midway: 158, the same at every scale of the window.
        (void) editor->createComponentSnapshot (editor->getLocalBounds());
        ASSERT_EQ (slider.getWidth(), 434);
        EXPECT_EQ (slider.getMinLabel()->getX(), 61);
        EXPECT_EQ (slider.getMaxLabel()->getX(), 255);
        const auto threshold = 158;

        struct Case
        {
            juce::Component* component;
            float x;
            int index;
        };
        const Case cases[] = {
            {&slider, (float) threshold, 5},
            {&slider, (float) threshold - 1.0f, 3},
            {&slider, 2.0f, 3},
            {&slider, (float) slider.getWidth() - 2.0f, 5},
            {slider.getMaxLabel(), (float) threshold + 4.0f, 5},
            {slider.getMinLabel(), (float) threshold - 4.0f, 3},
        };

        for (const auto& c : cases)
        {
            mouse = slider.localPointToGlobal (juce::Point<float> (c.x, 10.0f));
            EXPECT_EQ (main().parameterIndexForComponent (*c.component), c.index) << "mouse at x = " << c.x;
        }
    }
}
