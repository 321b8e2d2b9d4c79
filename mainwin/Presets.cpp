/*
 * Holds the table of format presets, looks them up by button id or by place, and applies one when
 * its button is pressed. Each row gives an id, a descriptive name, an extension, video, audio and
 * extra FFmpeg arguments, a label suffix, a picture, its place in the button row and whether it is
 * a device format. FindPreset serves the button handler, and PresetAtPlace serves the layout
 * order.
 */
#include "mainwin/Presets.h"

#include "app/Configuration.h"
#include "mainwin/FileList.h"
#include "mainwin/MediaFrame.h"

#include <wx/intl.h>

// The AMV row carries "-strict -1": FFmpeg refuses AMV video whose height is
// not a multiple of 16 (160x120) unless told to allow it.
const Preset kPresets[] = {
    {2004, wxTRANSLATE("Audio Video Interleave (avi)"), "avi", "-c:v msmpeg4v2", "-c:a libmp3lame",
     "-q:v 1 -q:a 1 -ac 2 -threads auto", wxTRANSLATE(" (Windows) - Default Setting"), "images/avi.png", 0, false},
    {2005, wxTRANSLATE("Flash Video (flv)"), "flv", "-c:v libx264", "-c:a libmp3lame",
     "-q:v 1 -q:a 1 -ar 44100 -ac 2 -threads auto", wxTRANSLATE(" - Default Setting"), "images/flash.png", 1, true},
    {2006, wxTRANSLATE("MPEG4 (mp4)"), "mp4", "-c:v libx264", "-c:a aac -strict -2",
     "-strict -2 -q:v 1 -q:a 1 -ac 2 -threads 0", wxTRANSLATE(" - Default Setting"), "images/mp4.png", 4, false},
    {2007, wxTRANSLATE("AMV (avi)"), "avi", "-c:v amv", "-c:a libmp3lame",
     "-s 160x120 -ac 1 -ar 22050 -qmin 3 -qmax 3 -strict -1", wxTRANSLATE(" (AMV) - Default Setting"), "images/amv.png", 5, true},
    {2008, wxTRANSLATE("Windows Media Video (wmv)"), "wmv", "-c:v wmv2", "-c:a wmav2",
     "-q:v 1 -q:a 1 -ac 2 -threads auto", wxTRANSLATE(" - Default Setting"), "images/wmv.png", 3, false},
    {2009, wxTRANSLATE("Xvid/DivX"), "avi", "-c:v libxvid", "-c:a libmp3lame", "-q:v 1 -q:a 1 -ac 2 -threads auto",
     wxTRANSLATE(" (Xvid/DivX) - Default Setting"), "images/xvid.png", 2, false},
    {2010, wxTRANSLATE("Advanced Audio Coding (aac)"), "aac", "-vn", "-c:a aac -strict -2", "-q:a 1 -ac 2",
     wxTRANSLATE(" - Default Setting"), "images/aac.png", 9, false},
    {2011, wxTRANSLATE("PSP (mp4)"), "mp4", "-c:v libx264", "-c:a aac -strict -2",
     "-ab 128k -ac 2 -ar 48000 -level 21 -b 640k -coder 1 -f psp -flags +loop -trellis 2 -partitions "
     "+parti4x4+parti8x8+partp4x4+partp8x8+partb8x8 -g 250 -s 480x272",
     wxTRANSLATE(" (PSP) - Default Setting"), "images/psp.png", 6, true},
    {2012, wxTRANSLATE("iPod (mp4)"), "mp4", "-c:v mpeg4", "-c:a aac -strict -2",
     "-ab 128k -ac 2 -b 1200k -mbd 2 -flags +mv4+aic -trellis 2 -cmp 2 -subcmp 2 -s 320x180",
     wxTRANSLATE(" (iPod) - Default Setting"), "images/ipod.png", 7, true},
    {2013, wxTRANSLATE("3GP (mobile)"), "3gp", "-c:v mpeg4", "-c:a aac -strict -2",
     "-s qqvga -vf setdar=16/9 -qscale 10 -ac 2", wxTRANSLATE(" (mobile) - Default Setting"), "images/3gp.png", 8, true},
    {2014, wxTRANSLATE("Windows Media Audio (wma)"), "wma", "-vn", "-c:a wmav2", "-q:a 1 -ac 2",
     wxTRANSLATE(" - Default Setting"), "images/wma.png", 11, false},
    {2015, wxTRANSLATE("MP3"), "mp3", "-vn", "-c:a libmp3lame", "-q:a 1 -ac 2", wxTRANSLATE(" - Default Setting"), "images/mp3.png", 12, false},
    {2016, wxTRANSLATE("Vorbis (oga)"), "ogg", "-vn", "-c:a libvorbis", "-qscale:a 1  -ac 2",
     wxTRANSLATE(" (Vorbis) - Default Setting"), "images/vorbis.png", 10, false},
};
// The count follows the table, so adding a row needs no other change here, as long as its place
// fills the next free number.
const int kPresetCount = sizeof(kPresets) / sizeof(kPresets[0]);

// This is a linear search that returns the first row with this place, or null when none has it.
const Preset* PresetAtPlace(int place)
{
    for (const Preset& p : kPresets)
    {
        if (p.place == place)
            return &p;
    }
    return nullptr;
}

// This is a linear search on the button id, returning null for an id outside the table.
const Preset* FindPreset(int id)
{
    for (const Preset& p : kPresets)
    {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

void MediaFrame::OnFormatButton(wxCommandEvent& event)
{
    // The label text is cleared first, so an id the table lacks leaves it empty instead of holding
    // the last label.
    m_workText.clear();
    const Preset* preset = FindPreset(event.GetId());
    if (!preset)
        return;
    // A preset replaces all three argument strings and the device flag together, and drops any
    // size target set by the custom settings.
    m_extension = preset->extension;
    m_videoArgs = preset->videoArgs;
    m_audioArgs = preset->audioArgs;
    m_extraArgs = preset->extraArgs;
    m_deviceFormat = preset->device;
    m_targetBytes = 0;
    // For example, the MP3 button sets "mp3" and shows "mp3 - Default Setting", the suffix
    // translated at this point.
    m_workText = m_extension + _(preset->labelSuffix);
    m_formatText->SetValue(m_workText);
    ShowSaveTo();
    // Only the preset id goes into the remembered format; any other field of RememberedFormat
    // keeps its default.
    RememberedFormat chosen;
    chosen.preset = preset->id;
    Configuration::Get().SetFormat(chosen);
}
