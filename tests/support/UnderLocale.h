// Runs a parameterised test under a default locale of its parameter: results that must
// not depend on the machine's locale are checked under several.
#pragma once

#include <gtest/gtest.h>

#include <QLocale>
#include <string>

namespace testsupport {

class UnderLocale : public ::testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override
    {
        saved_ = QLocale();
        QLocale::setDefault(GetParam() == QLocale::C ? QLocale::c() : QLocale(GetParam()));
    }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

inline std::string localeName(const ::testing::TestParamInfo<QLocale::Language>& info)
{
    return QLocale::languageToCode(info.param).toStdString() + "_" + std::to_string(info.index);
}

}  // namespace testsupport
