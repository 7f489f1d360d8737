// The wizard at 125 %, 150 % and 200 %: the screenshot tool renders every page and pop-up at each
// scale, in English and Japanese, and reports artwork not drawn at the device pixel ratio and
// text that does not fit its box. No picture may be blurry, and no text box may stop fitting
// at a larger scale where it fits at 100 %.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {
struct ToolRun {
    bool ok = false;
    QSet<QString> blurry, clipped; // "file: finding", the file name without its scale suffix
    QString dir;
    std::string log;
};

ToolRun Render(const QString& dir, int language, const QString& scale) {
    ToolRun run;
    run.dir = dir + QStringLiteral("/") + scale;
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--all"), run.dir, QStringLiteral("--lang"),
                     QString::number(language), QStringLiteral("--report")};
    if (scale != QLatin1String("1"))
        args << QStringLiteral("--scale") << scale;
    tool.start(QStringLiteral(SKARVEL_SCREENSHOT_TOOL), args);
    if (!tool.waitForFinished(300000))
        return run;
    run.ok = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    const QString out = QString::fromUtf8(tool.readAll());
    run.log = out.toStdString();
    static const QRegularExpression suffix(QStringLiteral("@[0-9.]+x\\.png:"));
    for (QString line : out.split(QLatin1Char('\n'))) {
        line.replace(suffix, QStringLiteral(".png:"));
        if (line.contains(QLatin1String(": BLURRY ")))
            run.blurry.insert(line);
        else if (line.contains(QLatin1String(": CLIPPED ")))
            run.clipped.insert(line);
    }
    return run;
}

std::string Lines(const QSet<QString>& lines) {
    QStringList sorted(lines.begin(), lines.end());
    sorted.sort();
    return ("\n  " + sorted.join(QStringLiteral("\n  "))).toStdString();
}

// One language per test, so each stays well inside the suite's time limit under the sanitizers.
class HiDpi : public ::testing::TestWithParam<int> {};

TEST_P(HiDpi, EveryPageIsSharpAndFitsAtEachScale) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int language = GetParam();
    const ToolRun base = Render(dir.path(), language, QStringLiteral("1"));
    ASSERT_TRUE(base.ok) << base.log;
    EXPECT_TRUE(base.blurry.isEmpty()) << Lines(base.blurry);
    for (const QString& scale :
         {QStringLiteral("1.25"), QStringLiteral("1.5"), QStringLiteral("2")}) {
        const ToolRun scaled = Render(dir.path(), language, scale);
        ASSERT_TRUE(scaled.ok) << scaled.log;
        // The tool really drew at that scale: the page host is 860 x 640 logical pixels.
        const QImage home(
            scaled.dir + QStringLiteral("/page01-lang%1@%2x.png").arg(language).arg(scale));
        EXPECT_EQ(home.width(), qRound(860 * scale.toDouble())) << scale.toStdString();
        EXPECT_TRUE(scaled.blurry.isEmpty()) << "at " << scale.toStdString() << Lines(scaled.blurry);
        const QSet<QString> newlyClipped = QSet<QString>(scaled.clipped).subtract(base.clipped);
        EXPECT_TRUE(newlyClipped.isEmpty())
            << "at " << scale.toStdString() << ", no longer fit:" << Lines(newlyClipped);
    }
    // Reported, not failed: a label that shrinks its text to fit at 100 % does so by design.
    if (!base.clipped.isEmpty())
        std::printf("at 100 %%, text that does not fit at its designed size:%s\n",
                    Lines(base.clipped).c_str());
}

INSTANTIATE_TEST_SUITE_P(Languages, HiDpi, ::testing::Values(0, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("English")
                                                    : std::string("Japanese");
                         });
} // namespace
