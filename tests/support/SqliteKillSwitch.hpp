#pragma once

#include <sqlite3.h>

#include <csignal>
#include <cstring>

namespace testing_support {

// Kills the process at a chosen file operation of SQLite: a stand-in for the power
// going out, or the player killing the game, at exactly that point. Installed as the
// default VFS (a thin wrapper over the system's), it counts every operation that can
// change a file (write, truncate, sync, delete) and, once armed, raises SIGKILL just
// before the chosen one, so the files hold exactly what the earlier ones wrote.
//
// Use it in a forked child: open the store, Arm(n), run the game event.
class SqliteKillSwitch {
public:
    static void Install() {
        State& s = state();
        if (s.isInstalled) return;
        s.real = sqlite3_vfs_find(nullptr);
        s.vfs = *s.real;
        s.vfs.zName = "kill-switch";
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
        s.vfs.pNext = nullptr;
        s.vfs.xOpen = &Open;
        s.vfs.xDelete = &Delete;
        sqlite3_vfs_register(&s.vfs, 1);
        s.isInstalled = true;
    }

    // Kills the process just before the `operation`-th counted operation from now
    // (1-based); 0 only counts.
    static void Arm(int operation) {
        state().killAt = operation;
        state().count = 0;
    }

    static int Count() { return state().count; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    struct State {
        bool isInstalled = false;
        sqlite3_vfs* real = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods methods{};
        int killAt = 0;
        int count = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void Tick() {
        State& s = state();
        ++s.count;
        if (s.killAt > 0 && s.count == s.killAt) raise(SIGKILL);
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        State& s = state();
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int code = s.real->xOpen(s.real, name, f->real, flags, outFlags);
        if (f->real->pMethods == nullptr) {
            f->base.pMethods = nullptr;
            return code;
        }
        const sqlite3_io_methods* r = f->real->pMethods;
        sqlite3_io_methods& m = s.methods;
        m.iVersion = r->iVersion;
        m.xClose = [](sqlite3_file* fl) { return Real(fl)->pMethods->xClose(Real(fl)); };
        m.xRead = [](sqlite3_file* fl, void* buffer, int amount, sqlite3_int64 offset) {
            return Real(fl)->pMethods->xRead(Real(fl), buffer, amount, offset);
        };
        m.xWrite = [](sqlite3_file* fl, const void* buffer, int amount, sqlite3_int64 offset) {
            Tick();
            return Real(fl)->pMethods->xWrite(Real(fl), buffer, amount, offset);
        };
        m.xTruncate = [](sqlite3_file* fl, sqlite3_int64 size) {
            Tick();
            return Real(fl)->pMethods->xTruncate(Real(fl), size);
        };
        m.xSync = [](sqlite3_file* fl, int syncFlags) {
            Tick();
            return Real(fl)->pMethods->xSync(Real(fl), syncFlags);
        };
        m.xFileSize = [](sqlite3_file* fl, sqlite3_int64* size) {
            return Real(fl)->pMethods->xFileSize(Real(fl), size);
        };
        m.xLock = [](sqlite3_file* fl, int level) { return Real(fl)->pMethods->xLock(Real(fl), level); };
        m.xUnlock = [](sqlite3_file* fl, int level) { return Real(fl)->pMethods->xUnlock(Real(fl), level); };
        m.xCheckReservedLock = [](sqlite3_file* fl, int* out) {
            return Real(fl)->pMethods->xCheckReservedLock(Real(fl), out);
        };
        m.xFileControl = [](sqlite3_file* fl, int op, void* arg) {
            return Real(fl)->pMethods->xFileControl(Real(fl), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* fl) { return Real(fl)->pMethods->xSectorSize(Real(fl)); };
        m.xDeviceCharacteristics = [](sqlite3_file* fl) {
            return Real(fl)->pMethods->xDeviceCharacteristics(Real(fl));
        };
        m.xShmMap = [](sqlite3_file* fl, int region, int size, int extend, void volatile** out) {
            return Real(fl)->pMethods->xShmMap(Real(fl), region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* fl, int offset, int n, int flags2) {
            return Real(fl)->pMethods->xShmLock(Real(fl), offset, n, flags2);
        };
        m.xShmBarrier = [](sqlite3_file* fl) { Real(fl)->pMethods->xShmBarrier(Real(fl)); };
        m.xShmUnmap = [](sqlite3_file* fl, int deleteFlag) {
            return Real(fl)->pMethods->xShmUnmap(Real(fl), deleteFlag);
        };
        m.xFetch = [](sqlite3_file* fl, sqlite3_int64 offset, int amount, void** out) {
            return Real(fl)->pMethods->xFetch(Real(fl), offset, amount, out);
        };
        m.xUnfetch = [](sqlite3_file* fl, sqlite3_int64 offset, void* page) {
            return Real(fl)->pMethods->xUnfetch(Real(fl), offset, page);
        };
        f->base.pMethods = &m;
        return code;
    }

    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        Tick();
        State& s = state();
        return s.real->xDelete(s.real, name, syncDir);
    }
};

}  // namespace testing_support
