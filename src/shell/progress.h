#pragma once
// The one progress bar of the program: on the splash during start-up, then on the main
// window's toolbar band. Long operations write Percent and call DrawProgress when the whole
// percentage changes; at their end they set it to 0 and draw once more.
#include <QImage>
#include <QString>

#include <cstdint>

namespace vendaro {

class PictureBox;

struct ProgressBarRec {
    int16_t BgMode = 0;       // 1: background block from the target's own position; else from 0, 0
    int16_t BgCopy = 0;       // 1: the background block is copied into the buffer first
    int32_t BarColor = 0;     // platform colour number
    int16_t Outline = 0;      // 0: filled bar; else its outline only
    int16_t FontSize = 0;     // points
    int32_t TextColor = 0;
    QString FontName;
    int16_t Percent = 0;
    int16_t BarDrawMode = 0;  // pen raster operation 1..16 for the bar
    int16_t Border = 0;       // 0 none, 1 fixed single
    // Pictures owned by their windows; the record only points at them.
    PictureBox* Target = nullptr;
    PictureBox* Buffer = nullptr;
    PictureBox* Background = nullptr;
};

struct ProgressState {
    ProgressBarRec Progress;
};

// The program's progress-bar record.
ProgressBarRec& Progress();

// Draws the bar as the record describes it into its target, then yields once.
void DrawProgress(ProgressBarRec& rec);
// The program's bar at `percent`, drawn so.
void DrawPercent(int16_t percent);

// The splash set-up (merge-not-pen bar over the splash artwork).
void SetSplashProgress(ProgressBarRec& rec, PictureBox* target, PictureBox* buffer,
                       PictureBox* background);
// The main-window set-up (XOR bar over its own background picture), drawn once at 0 %.
void InitMainProgress();

// The small picture under the main window's bar.
QImage MainProgressBackground(int width, int height);

} // namespace vendaro
