// One picture, by resource number, drawn to fill the control; clicks fall through to the page.
// Decorative, and so hidden from screen readers, until SetDescription says what it shows.
#pragma once

#include <QWidget>

class CImageBox : public QWidget {
    Q_OBJECT
public:
    CImageBox(QWidget* parent, int imageId = 0);

    void SetImage(int imageId);
    int ImageId() const { return image_; }
    // What the picture shows, in the current language; it then appears to screen readers as a
    // graphic with that name. Empty makes it decorative again.
    void SetDescription(const QString& text);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int image_;
};
