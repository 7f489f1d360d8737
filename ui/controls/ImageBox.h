// One picture, by resource number, drawn to fill the control. Decorative: clicks fall through to
// the page. An accessible description may name what the picture shows.
#pragma once

#include <QWidget>

class CImageBox : public QWidget {
    Q_OBJECT
public:
    CImageBox(QWidget* parent, int imageId = 0);

    void SetImage(int imageId);
    int ImageId() const { return image_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int image_;
};
