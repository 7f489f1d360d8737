// One of several pictures, chosen by index, drawn to fill the control (for example the stages
// of a small picture story). An index outside the list shows nothing.
#pragma once

#include <QWidget>

#include <vector>

class CGroupImageBox : public QWidget {
    Q_OBJECT
public:
    CGroupImageBox(QWidget* parent, std::vector<int> imageIds = {});

    void SetImages(std::vector<int> imageIds);
    void SetIndex(int index);
    int Index() const { return index_; }
    int Count() const { return static_cast<int>(images_.size()); }
    // The picture shown now, 0 when none.
    int ShownImage() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<int> images_;
    int index_ = 0;
};
