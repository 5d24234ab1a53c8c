/*
 * Shows two fixed rows for the built-in body images and, below them, a row for each file of the
 * folder. The owner passes in the files with showImages and the path being played with
 * showPlaying; a press goes back out through onChoose. File rows are rebuilt when the file list
 * differs, so showPlaying has to follow showImages for new rows to show what plays.
 */
#include "ui/BodyImageList.h"

#include "engine/BodyImage.h"
#include "ui/Palette.h"
#include "ui/VoicingText.h"

#include <utility>

BodyImageList::BodyImageList (std::function<void (const juce::String&)> choose)
    : onChoose (std::move (choose)),
      steel ("Steel strings (built-in)", {}, "Play the built-in steel-string body image"),
      nylon ("Nylon strings (built-in)", BodyImage::nylonImage, "Play the built-in nylon-string body image")
{
    for (auto* row : { &steel, &nylon })
    {
        row->onClick = [this, row] { onChoose (row->getPath()); };
        addAndMakeVisible (*row);
    }
}

void BodyImageList::showImages (const std::vector<juce::File>& files)
{
    // The order counts too: the same files in the same order keep their rows and what these show.
    if (files == images)
        return;
    images = files;
    // Destroying the rows also takes them out of this component. images and fileRows are refilled
    // together and stay matched by index.
    fileRows.clear();
    for (const auto& file : images)
    {
        auto row = std::make_unique<ImageChoiceRow> (file.getFileName(), file.getFullPathName(), "Play " + file.getFullPathName());
        // A choice lists the folder again, which may rebuild the rows (this
        // one too): the path is copied out of the row first.
        row->onClick = [this, path = file.getFullPathName()]
        {
            // onChoose may destroy the row, and this lambda with its captured path, while it still
            // runs; the local copy lives through the call.
            const auto chosen = path;
            onChoose (chosen);
        };
        addAndMakeVisible (*row);
        fileRows.push_back (std::move (row));
    }
    setSize (getWidth(), getContentHeight());
    // setSize lays out only when the size changes; a file swapped for another keeps the height,
    // yet its new row still needs bounds.
    resized();
    repaint();
}

void BodyImageList::showPlaying (const juce::String& playingPath, const juce::String& details)
{
    // Each row is told, so the one that played before goes out as the new one lights.
    forEachRow ([&] (ImageChoiceRow& row) { row.showPlaying (VoicingText::samePath (row.getPath(), playingPath), details); });
}

const ImageChoiceRow* BodyImageList::playingRow() const
{
    // Stays null when no row is lit, as when the path played is not in the list.
    const ImageChoiceRow* playing = nullptr;
    forEachRow ([&] (const ImageChoiceRow& row)
                {
                    if (row.getToggleState())
                        playing = &row;
                });
    return playing;
}

int BodyImageList::getContentHeight() const noexcept
{
    // The file rows start at 96, so three files need 96 + 102 = 198 pixels; an empty folder needs
    // 96 + 50 = 146.
    return folderRowsY + (images.empty() ? emptyHintHeight : rowPitch * static_cast<int> (images.size()));
}

void BodyImageList::resized()
{
    const auto width = getWidth();
    steel.setBounds (0, 0, width, rowHeight);
    nylon.setBounds (0, rowPitch, width, rowHeight);
    for (size_t i = 0; i < fileRows.size(); ++i)
        fileRows[i]->setBounds (0, folderRowsY + rowPitch * static_cast<int> (i), width, rowHeight);
}

void BodyImageList::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    g.setColour (Palette::copper);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText ("IMAGES FOLDER", juce::Rectangle<int> (2, folderHeaderY, width - 4, 18), juce::Justification::centredLeft, true);
    if (images.empty())
    {
        g.setColour (Palette::cream.withAlpha (0.6f));
        g.setFont (juce::Font (12.5f));
        g.drawMultiLineText ("No WAV files here yet: put your body images in the Images folder (Open folder) "
                             "to list them and step through them.",
                             2, folderRowsY + 12, width - 4);
    }
}
