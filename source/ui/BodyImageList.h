#pragma once

#include "ui/ImageChoiceRow.h"

#include <functional>
#include <memory>
#include <vector>

// The body images to choose from: the two built-in ones, then the Images
// folder's files (or a word on how to fill it). A row pressed calls
// onChoose with the path it plays.
class BodyImageList final : public juce::Component
{
public:
    explicit BodyImageList (std::function<void (const juce::String&)> choose);

    // Rows for the folder's files, rebuilt only when the files changed.
    void showImages (const std::vector<juce::File>& files);
    void showPlaying (const juce::String& playingPath, const juce::String& details);
    const ImageChoiceRow* playingRow() const;

    int getContentHeight() const noexcept;

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    template <typename Function>
    void forEachRow (Function&& function) const
    {
        function (steel);
        function (nylon);
        for (const auto& row : fileRows)
            function (*row);
    }

    template <typename Function>
    void forEachRow (Function&& function)
    {
        function (steel);
        function (nylon);
        for (auto& row : fileRows)
            function (*row);
    }

    static constexpr int rowHeight = 32, rowPitch = 34;
    static constexpr int folderHeaderY = 2 * rowPitch + 6, folderRowsY = folderHeaderY + 22, emptyHintHeight = 50;

    std::function<void (const juce::String&)> onChoose;
    ImageChoiceRow steel, nylon;
    std::vector<juce::File> images;
    std::vector<std::unique_ptr<ImageChoiceRow>> fileRows;
};
