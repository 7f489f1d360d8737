// The picture area of the camera preview. It only paints the last finished image it was given;
// decoding happens on the preview's worker (Decode is safe on any thread).
#pragma once

#include <QImage>
#include <QWidget>

#include <string>

class CPreview : public QWidget {
    Q_OBJECT
public:
    explicit CPreview(QWidget* parent);

    // Decodes JPEG bytes straight to a size that fits `box`, in device pixels (the decoder
    // scales while it decodes, so a 1080p picture costs a fraction of a full decode). Null when
    // undecodable, and without decoding when the frame header claims more pixels than the
    // bytes can hold (CheckJpegBeforeDecoding, core/setup/JpegFrame.h).
    static QImage Decode(const std::string& bytes, QSize box);

    // UI thread: shows `image` now (a null image leaves the last one in place).
    void ShowImage(const QImage& image);
    int Frames() const { return frames_; }
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
    int frames_ = 0;
};
