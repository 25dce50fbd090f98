#pragma once
// The real main and About windows, created once for the whole program as the
// game creates them; every test starts a fresh game with a fixed seed and
// captures the message boxes instead of opening them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SysUtils.h"
#include "TestSupport.h"
#include "Unit1.h"
#include "Unit2.h"

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!Form1) {
            Application->CreateForm(Form1);
            Application->CreateForm(Form2);
        }
    }

    void SetUp() override
    {
        Messages.clear();
        TimerOnAtMessage.clear();
        SetShowMessageHook([this](const std::string& Text) {
            Messages.push_back(Text);
            TimerOnAtMessage.push_back(Form1->Timer1->Enabled());
        });
        SetFixedRandomize(20261215u);
    }

    void TearDown() override
    {
        Form1->Timer1->SetEnabled(false);
        SetShowMessageHook(nullptr);
        SetFixedRandomize(std::nullopt);
    }

    void Start() { Form1->HiperBoton3Click(Form1->HiperBoton3); }

    // Fills row Row of the live well with blocks, leaving column Gap empty (0: none).
    static void FillRow(int Row, int Gap = 0)
    {
        for (int C = 1; C <= Form1->Drommel1->Columns(); ++C)
            Form1->Drommel1->SetCells(C, Row, C == Gap ? 0 : 1);
    }

    std::vector<std::string> Messages;
    std::vector<bool> TimerOnAtMessage;
};
