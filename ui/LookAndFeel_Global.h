#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace tk::vx
{

/** The one look and feel of the maker's editors, shared by every open editor.

    Components pick their look by their component name (and buttons by whether their parent
    is the menu bar); nothing registers with the look and feel. The names it reads:
    - labels: "Copyright", "name label", "band" ("band fcut"), "title", "fader" (contained),
      "bubble" (equal), "labelDBFS" / "labelLUFS" (contained), "HorizontalLineWithCenterLabelName"
      (equal); any other name gets the label face at height 14;
    - buttons: "link button" (equal), "button a b" as the first ";"-token with ";A" or ";B"
      marking the active slot;
    - toggle buttons whose name starts with "switch" draw as a sliding switch;
    - tab buttons: the tokens "solo" and "linked" (icons that the resources do not hold).

    The six embedded typefaces live in one holder shared by all instances: they are made when
    the first instance is created and released with the last one. Fonts built on JUCE's default
    font resolve to the "Rozez" Bold face only while this look and feel is JUCE's default one.

    Threading: message thread only (construction, destruction and all drawing).
*/
class LookAndFeel_Global : public juce::LookAndFeel_V4
{
public:
    /** The embedded typefaces, made in index order and released last first. */
    struct SharedTypefaces
    {
        enum Index
        {
            centuryGothic = 0,
            coreCircus,
            tarnwickRegular,
            tarnwickBold,
            labelFace,   // "Rozez" Medium
            defaultFace, // "Rozez" Bold, the default sans-serif face
            numTypefaces
        };

        SharedTypefaces();
        ~SharedTypefaces();

        /** How many holders exist right now (0 or 1 in practice). */
        static int getNumLiveInstances() noexcept;

        std::array<juce::Typeface::Ptr, numTypefaces> faces;

        JUCE_DECLARE_NON_COPYABLE (SharedTypefaces)
    };

    LookAndFeel_Global();
    ~LookAndFeel_Global() override;

    //==============================================================================
    // Buttons, menus and boxes
    juce::Path getTickShape (float height) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    juce::Font getLabelFont (juce::Label&) override;

    //==============================================================================
    // Sliders
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    //==============================================================================
    // Window parts and tabs
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;

    /** Font for titles: height 12, bold, kerning 0.1. */
    virtual juce::Font getTitleFont();

    //==============================================================================
    /** Value box of one thumb at the given value, in the slider's coordinates; asks the given
        look and feel for the thumb radius. Empty for styles other than linear and two/three-value.
    */
    static juce::Rectangle<int> getThumbValueBoxBounds (juce::LookAndFeel& lookAndFeel, juce::Slider& slider,
                                                        double value);

    /** Size of a slider's floating value box: width min(68, W - 32), height 18 to 20. */
    static juce::Point<float> getValueBoxSize (int sliderWidth, int sliderHeight);

    /** One round thumb with a white rim, filled with the gradient (70 % alpha when disabled). */
    void drawThumbShape (juce::Graphics&, juce::Slider&, juce::Point<float> topLeft, juce::Point<float> size);

    /** One value box: a shadow and a body, with an arrow when the tip lies beside an edge. */
    static void drawThumbValueBox (juce::Graphics&, juce::Point<float> topLeft, juce::Point<float> size,
                                   juce::Point<float> arrowTip);

    /** True when the component's direct parent is the editor's menu bar. */
    static bool isInMainMenuBar (const juce::Component&);

    /** True when the gradient has a colour stop that is not fully transparent. */
    bool isGradientSet() const;

    /** The fill of knobs, tick boxes and thumbs over a rectangle: the gradient from bottom-left to
        top-right, or without one the thumb colour lightened towards yellow at the top-right.
    */
    juce::ColourGradient makeKnobGradient (juce::Point<float> bottomLeft, juce::Point<float> topRight) const;

private:
    juce::SharedResourcePointer<SharedTypefaces> typefaces;

    // Loaded with the look and feel and kept for its lifetime; nothing draws them.
    juce::Image valueTagImage, bubbleImage, tickBoxOffImage, tickBoxOnImage;

public:
    /** Base height of the label fonts scaled from it. */
    float defaultFontHeight = 15.0f;

    /** Fill of thumbs, the two-value range, switch knobs and tick boxes; set by the product.
        Without colour stops (or with only transparent ones) the thumb colour is used.
    */
    juce::ColourGradient gradient;

private:
    juce::Font makeLabelFaceFont() const;

    /** The value box for a thumb at the given position along the travel. */
    static juce::Rectangle<int> valueBoxAtPosition (juce::LookAndFeel&, juce::Slider&, float thumbPosition);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_Global)
};

} // namespace tk::vx
