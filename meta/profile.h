#pragma once
// The player's profile: the progress record kept in memory for the life of the app and
// written back whole under one store key. Changes only mark it dirty; it is written at most
// once a frame, at the end of the frame, and at once when the app is paused or quits.

#include "base/singleton.h"
#include "meta/user_data.h"

#include <string>

class Profile : public Singleton<Profile> {
public:
    // A key of the key-value store, not a file name.
    static inline const std::string SAVE_NAME = "user.dat";

    UserData data;
    bool Initialized = false;
    bool needSave = false;

    bool FirstOpen() const { return data.firstOpen; }
    bool RateShowed() const { return data.rateShowed; }
    void RateShowed(bool value);
    bool VIP() const { return data.vip; }
    void VIP(bool value);
    int Coins() const { return data.coins; }
    /// Also posts OnCoinChange, every time, even when the balance stays the same.
    void Coins(int value);
    int Level() const { return data.level; }
    void Level(int value);
    float SkinProgress() const { return data.skinProgress; }
    void SkinProgress(float value);
    int KeyAmount() const { return data.keyAmount; }
    void KeyAmount(int value);
    int UnlockSkinIndex() const { return data.unlockSkinIndex; }

    /// Starts the next reward skin: no progress, next index.
    void CreateNewSkinProgress();
    void RequestSave() { needSave = true; }
    /// Writes the whole record now; leaves the dirty flag as it is.
    void SaveData();
    /// Replaces the record from the store; a missing record gives a new one ("Init game
    /// data!"), an unreadable one silently gives a new one.
    void LoadData();
    void Init();

    /// Erases every key of the store and the old record files in the persistent data folder.
    static void ClearUserData();

protected:
    void onCreate() override;
    void onPause(bool paused) override;
    void onInstanceQuit() override;
    void onInstanceDestroy() override;

private:
    int saveHook_ = 0;
    UserDataWriter writer_;
};
