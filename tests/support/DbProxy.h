// A relay of the database protocol on loopback, between the stations and a server (or a node
// of a cluster), that plays the network of a branch: it delays every packet, holds a COMMIT
// on its way, cuts a connection in the middle of an answer, refuses new connections as a cut
// cable does, and sends new connections to another server. The stations' settings name its
// port; it runs on a thread of its own, so that the program under test may wait on it.
#pragma once

#include <QString>
#include <memory>

namespace testsupport {

class DbProxy {
public:
    // Relays to 127.0.0.1:`serverPort`.
    explicit DbProxy(int serverPort);
    ~DbProxy();
    DbProxy(const DbProxy&) = delete;
    DbProxy& operator=(const DbProxy&) = delete;

    // The loopback port the stations connect to.
    int port() const;

    // Every chunk of bytes, each way, waits `ms` before it goes on (0: none).
    void setDelay(int ms);

    // What else happens when a COMMIT is held: nothing more (the station waits its time-out),
    // the cable is cut (see cutCable()), or the station's side of its connection is cut at
    // once while the server's side stays, waiting for the COMMIT (a station that gave up).
    enum class OnHold { Nothing, CutCable, CutStation };
    // The next COMMIT a station sends stays in the relay, with all that follows it on its
    // connection, until releaseCommit() (which sends it on to the server) or until its
    // connection is cut.
    void holdNextCommit(OnHold then = OnHold::Nothing);
    // Waits (at most `ms`) until a COMMIT is held.
    bool waitCommitHeld(int ms = 30000) const;
    bool commitHeld() const;
    // Sends the held COMMIT on to the server (to the session it was sent in, whatever became
    // of that session meanwhile).
    void releaseCommit();
    // Waits (at most `ms`) until the server answered a COMMIT released after its station left,
    // and the relay ended that session.
    bool waitReleasedAnswered(int ms = 60000) const;

    // The answer to the next statement whose text contains `text` (a plain statement, or one
    // prepared: its next execution) reaches the station only up to its `packets`-th packet;
    // then its connection is cut, both ways. `times` statements are cut so, one after another.
    void cutAnswer(const QString& text, int packets, int times = 1);
    // Statements whose answers were cut so far.
    int answersCut() const;

    // The cable cut: every connection goes silent both ways (nothing is sent on, nothing is
    // closed), and a new connection is taken and never answered. mendCable() sends on what
    // waited, and new connections reach the server again.
    void cutCable();
    void mendCable();
    // New connections are closed as soon as they come (the station is told at once).
    void refuseNew(bool refuse);
    // Every connection now open is closed, both ways (a connection cut); returns how many.
    int cutAll();
    // New connections go to 127.0.0.1:`serverPort` (another node); those open stay where they are.
    void sendNewTo(int serverPort);
    // Connections the relay took since it started.
    int connectionsTaken() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Called before the test program's private server starts (a static's initialiser): the
// server listens on loopback too, for a relay; returns its port.
int serverOnLoopback();
// A station that reaches the private server through `proxy`: the program's account is made
// for 127.0.0.1 too, and the settings file `file` names the relay, with the statement
// time-out `timeout`. The program's settings are left as they were; the caller sets `file`.
void settingsThrough(const DbProxy& proxy, const QString& file, int timeout);

}  // namespace testsupport
