// Every pop-up goes through ShowPopup, so this is where a test answers one without a click.
#pragma once

#include <QPoint>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// What a pop-up is given. Which fields a kind reads: 4 (MAC) text1; 5 (alarm) number1,
// number2; 8 (preview) text1..text3 (address, user, password), number1 (protocol flag),
// number2; 14 (error) text1.
// 7 (camera password) reads number1 (1: create a new one) and camera, the camera page's slots
// (none when kind 7 is opened on its own).
struct CameraPasswordSlots;
struct PopupParams {
    QString text1, text2, text3;
    int number1 = 0, number2 = 0;
    CameraPasswordSlots* camera = nullptr;
    QPoint anchor; // 8: where the bubble points, in the page's coordinates
};

struct PopupAnswer {
    int result = 0;    // what the pop-up page itself ends with (IDOK / IDCANCEL)
    QString typedText; // for pop-ups that ask for text
};

class PopupBroker {
public:
    // Registers a standing answer for a kind; the pop-up is then not shown at all.
    static void SetAnswer(int kind, PopupAnswer answer);
    static void ClearAnswers();
    static std::optional<PopupAnswer> AnswerFor(int kind);

    // Every ShowPopup call in order, answered or shown.
    struct Request {
        int kind;
        PopupParams params;
        int modalDepth; // modal runs already open when it was asked for (a panel, a pop-up)
    };
    static const std::vector<Request>& Requests();
    static void Record(int kind, const PopupParams& params);
    static void ClearRequests();

private:
    static std::map<int, PopupAnswer>& Answers();
    static std::vector<Request>& Log();
};
