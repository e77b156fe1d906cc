// A MariaDB Galera cluster of three nodes on loopback for one test program: each node has
// its own data folder, socket and ports (its clients' TCP port among them); the first is bootstrapped with the schema and the
// program's account, the others join it by an rsync state transfer. Every node is stopped
// and its folder removed when the object goes, and a watchdog stops them if the test
// program ends without that.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>

namespace stations {

class Cluster {
public:
    // Starts the nodes; `antesDeUnir` runs against the first node before the others join
    // (the seed). Throws std::runtime_error with the reason when the cluster cannot run.
    explicit Cluster(int nodos, const std::function<void(QSqlDatabase)>& antesDeUnir = {});
    // The same, each node's address for clients left to the server (no
    // wsrep_node_incoming_address): the cluster names its nodes "AUTO", as a company's
    // nodes installed with the distribution's defaults do.
    struct SinDirecciones {};
    Cluster(int nodos, SinDirecciones);
    // Only the nodes' folders, ports and settings files, and the first node's data folder:
    // nothing runs. The test starts each node with opciones() as a company's administrator
    // does, sets root's password (claveRaiz) and registers each server it starts (adoptar).
    struct SinIniciar {};
    Cluster(int nodos, SinIniciar);
    ~Cluster();
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    int nodos() const { return nodos_; }
    // An administrator connection to database "marvo" on node i (0-based); it reads with
    // causal consistency (it sees everything the cluster committed).
    QSqlDatabase admin(int i);
    // The program's settings file pointing at node i (by its socket).
    QString settings(int i) const;
    // Node i's TCP port on loopback, its address for clients (127.0.0.1).
    int puertoSql(int i) const;
    // A status variable of node i ("wsrep_cluster_size").
    QString estado(int i, const QString& variable);
    // Certification failures and brute-force aborts on every node since the start.
    qint64 conflictos();
    // Seconds the start took.
    double segundosInicio() const { return inicio_; }
    // Node i's folder (its data folder is "data", its socket "mysqld.sock").
    QString dir(int i) const;
    // The server options of node i as a node of this cluster, joining the first node (which
    // starts a new cluster only with --wsrep-new-cluster added).
    QStringList opciones(int i) const;
    // Root's password, given on node i (running, root without one) and written for every node.
    void claveRaiz(int i);
    // The program's account, made on node i.
    void cuentaPrograma(int i);
    // The server now running in node i's folder (its pid file), stopped with the cluster.
    void adoptar(int i);
    void parar(int i);
    // Node i's server killed at once, as by a power cut.
    void matar(int i);
    // The position node i's data holds ("UUID:SEQNO"), recovered from the data with its
    // server stopped (mariadbd --wsrep-recover), as an administrator does after a power cut.
    QString posicionRecuperada(int i);
    // Node i started again on its data, naming every node; `primero`: it starts the cluster
    // (bootstrapped, its grastate.dat marked safe to start from). Returns once it is synced.
    void arrancarDeNuevo(int i, bool primero);

private:
    void iniciar(const std::function<void(QSqlDatabase)>& antesDeUnir);
    void arrancar(int i, const QString& direccion, bool nuevo);
    void preparar();
    QStringList opciones(int i, const QString& direccion) const;
    void esperarSocket(int i, int segundos);

    int nodos_;
    bool direcciones_ = true;
    std::unique_ptr<QTemporaryDir> base_;
    int puerto_ = 0;
    QString rootPassword_;
    QString programPassword_;
    std::vector<qint64> pids_;
    double inicio_ = 0;
};

// A lock the test holds on one node: a connection of its own there opens a transaction and
// runs a locking read, whose rows stay locked until soltar(), so that a station on that
// node waits on them. A node takes such a lock away when a write replicated from another
// node needs its rows (it aborts the local holder, a brute-force abort): the lock is then
// gone, as soltar() would leave it, and the holder's next statement fails as a deadlock.
// That is no fault of the stations: it is tolerated, and told by abortado().
class Bloqueo {
public:
    Bloqueo(Cluster& cluster, int nodo, const QString& sql, const QVariantList& binds = {});
    ~Bloqueo();
    Bloqueo(const Bloqueo&) = delete;
    Bloqueo& operator=(const Bloqueo&) = delete;
    // Waits (at most 90 s) until a station waits on the node: a transaction there waits on
    // a lock, or a statement has run longer than a second. Asked on the node's
    // administrator connection, never on the holder's, which a brute-force abort may have
    // ended.
    bool esperaUnaEstacion();
    // Ends the holder's transaction, and with it the lock.
    void soltar();
    bool abortado() const { return abortado_; }

private:
    Cluster& cluster_;
    int nodo_;
    QString nombre_;
    bool suelto_ = false;
    bool abortado_ = false;
};

// True for the error a node gives the next statement of a local transaction it aborted for
// a replicated write (1213, or 1180 / 1614 when it came on the way to a commit).
bool abortadaPorElCluster(int codigo);

}  // namespace stations
