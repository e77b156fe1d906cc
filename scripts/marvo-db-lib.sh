# What the jobs of scripts/marvo-db share: their arguments and the administrator's password,
# the client on a server reached by TCP, the program they run, and the nodes of a Galera
# cluster that a step must reach. Sourced by scripts/marvo-db; it runs nothing itself.

# A text as a quoted SQL string (the server's default mode: backslash escapes).
sql_text() {
  local v=${1//\\/\\\\}
  v=${v//\'/\\\'}
  printf "'%s'" "$v"
}

# An option's value: the next argument, which must be there and must not be another
# option. What the user typed is never repeated on the terminal (a password typed in the
# wrong place must not show), only the option's own name, which is one of ours.
option_value() {
  local option=$1
  shift
  if [ $# -eq 0 ] || [ -z "$1" ] || [[ "$1" == --* ]]; then
    echo "marvo-db $cmd: the option $option needs a value" >&2
    exit 2
  fi
  printf '%s' "$1"
}

# remote_options ARGS...: the options of a command on a server reached by TCP, into host,
# port, admin, ca and from, the nodes named into named_nodes, and the one argument that is
# no option into password (account only: it takes --from and the password; roles takes
# --from; move and restore take --node, repeated, one node of the cluster a time; copy
# takes none of them). --ca names the company's CA certificate; without it, ca= of
# [database] in the settings file.
host="" port=3306 admin=root from=% password="" adminpw="" ca=""
named_nodes=()
tls=()
remote_options() {
  local position all=$#
  while [ $# -gt 0 ]; do
    # Its place on the command line, the command being the first.
    position=$((all - $# + 2))
    case "$1" in
      --host) host=$(option_value "$1" "${@:2:1}") || exit 2; shift 2 ;;
      --port) port=$(option_value "$1" "${@:2:1}") || exit 2; shift 2 ;;
      --admin) admin=$(option_value "$1" "${@:2:1}") || exit 2; shift 2 ;;
      --ca) ca=$(option_value "$1" "${@:2:1}") || exit 2; shift 2 ;;
      --from)
        [ "$cmd" = account ] || [ "$cmd" = roles ] || not_an_option "$position"
        from=$(option_value "$1" "${@:2:1}") || exit 2; shift 2 ;;
      --node)
        [ "$cmd" = move ] || [ "$cmd" = restore ] || not_an_option "$position"
        named_nodes+=("$(option_value "$1" "${@:2:1}")") || exit 2
        if ! [[ "${named_nodes[-1]}" =~ ^[^:[:space:]]+:[0-9]+$ ]]; then
          echo "marvo-db $cmd: the option --node takes HOST:PORT (a node as its clients reach it)" >&2
          exit 2
        fi
        shift 2 ;;
      -) [ "$cmd" = account ] || not_an_option "$position"; password=-; shift ;;
      -*) not_an_option "$position" ;;
      *)
        if [ "$cmd" != account ] || [ -n "$password" ]; then
          echo "marvo-db $cmd: argument $position is one too many (not shown)" >&2
          exit 2
        fi
        password=$1; shift ;;
    esac
  done
  if ! [[ "$port" =~ ^[0-9]+$ ]]; then
    echo "marvo-db $cmd: the port must be a number" >&2
    exit 2
  fi
}

# setting_value GROUP KEY: the value of KEY in [GROUP] of the settings file, without the
# blanks at either end; fails when the file does not set it.
setting_value() {
  [ -f "$CONFIG" ] || return 1
  LC_ALL=C awk -v g="[$1]" -v k="$2" '
    { sub(/[ \t\r]+$/, "") }
    /^[ \t]*\[/ { l = $0; sub(/^[ \t]+/, "", l); s = (l == g); next }
    s {
      l = $0; sub(/^[ \t]+/, "", l)
      if (index(l, k) != 1) next
      r = substr(l, length(k) + 1); sub(/^[ \t]+/, "", r)
      if (substr(r, 1, 1) != "=") next
      r = substr(r, 2); sub(/^[ \t]+/, "", r)
      print r; found = 1; exit
    }
    END { exit !found }' "$CONFIG"
}

# The options of every client on a server reached by TCP: TLS, the server's certificate
# checked against the company's CA and the host name it is reached by, or no connection
# (nothing of the account is sent). Fails, having said why, without a CA to check it by.
remote_tls() {
  [ -n "$ca" ] || ca=$(setting_value database ca) || ca=""
  if [ -z "$ca" ]; then
    echo "marvo-db $cmd: $host is reached only over TLS with its certificate checked: name the company's CA certificate with --ca FILE (or ca= in [database] of $CONFIG); nothing was sent to the server" >&2
    exit 2
  fi
  if [ ! -r "$ca" ]; then
    echo "marvo-db $cmd: the CA certificate $ca (--ca, or ca= in [database] of $CONFIG) cannot be read; nothing was sent to the server" >&2
    exit 2
  fi
  tls=(--ssl --ssl-ca="$ca" --ssl-verify-server-cert)
}

# tls_refusal ERROR HOST PORT: what the client's error on HOST:PORT means, told on the
# terminal when the channel or the account was the reason.
tls_refusal() {
  local error=$1 h=$2 p=$3
  case "$error" in
    *"Validation of SSL server certificate failed"*)
      echo "marvo-db $cmd: the certificate of the server at $h:$p is not for the name $h (give --host the name its certificate carries); nothing of the account was sent" >&2 ;;
    *"server does not support it"*)
      echo "marvo-db $cmd: the server at $h:$p offers no TLS (its ssl_cert and ssl_key, as README says); nothing of the account was sent" >&2 ;;
    *"ERROR 2026"*)
      echo "marvo-db $cmd: the certificate of the server at $h:$p is not signed by the CA $ca (--ca, or ca= in [database] of $CONFIG); nothing of the account was sent" >&2 ;;
    *"ERROR 3159"*|*"require_secure_transport"*)
      echo "marvo-db $cmd: the server at $h:$p takes only TLS connections" >&2 ;;
    *"ERROR 1045"*)
      echo "marvo-db $cmd: the server at $h:$p refused the account $admin or its password" >&2 ;;
  esac
}

not_an_option() {
  echo "marvo-db $cmd: argument $1 is not an option of this command (not shown)" >&2
  exit 2
}

# The administrator's password never stands on a command line: it is asked, or read from
# stdin, and reaches the client in its environment.
remote_admin() {
  if [ -t 0 ]; then
    IFS= read -r -s -p "Clave de $admin en $host:$port: " adminpw
    echo >&2
  else
    IFS= read -r adminpw || true
  fi
}

# The client on the server, as its administrator; the program names its tables with mixed
# capitals and expects the server to fold them.
remote_client() {
  remote_tls
  client=(mariadb --no-defaults --protocol=TCP "${tls[@]}" --host="$host" --port="$port" --user="$admin" --batch --skip-column-names)
  local lower answer
  if ! answer=$(MYSQL_PWD=$adminpw "${client[@]}" -e "SELECT @@lower_case_table_names" 2>&1); then
    printf '%s\n' "$answer" >&2
    tls_refusal "$answer" "$host" "$port"
    exit 1
  fi
  lower=${answer##*$'\n'}
  if [ "$lower" != 1 ]; then
    echo "marvo-db $cmd: the server at $host:$port must run with lower_case_table_names=1" >&2
    exit 1
  fi
}

# The program, built as the run command builds it unless MARVO_NO_BUILD=1.
program_built() {
  if [ "${MARVO_NO_BUILD:-}" != 1 ]; then
    (
      source "$ROOT_DIR/scripts/common.sh"
      install_packages
      build "$BUILD" marvo
    ) >&2 || return 1
  fi
  if [ ! -x "$BUILD/marvo" ]; then
    echo "marvo-db $cmd: the program is not built ($BUILD/marvo); scripts/marvo-run builds it" >&2
    return 1
  fi
}


# ---- The program's sessions kept out of a database that a step changes.

# A step that changes the database (a restore, a move) first finds every node it must reach
# (on a Galera cluster a KILL ends the sessions of its own node only), and only then marks
# it: the restore with its table `restauracion`, the move by the row of `estructura` it
# removes. The program asks for both (and for the database's version) whenever a connection
# of it opens, and is refused while the mark stands. Then every session of the program's
# accounts on the database is ended, on the server named and on each other node, each node
# once it holds the mark: a station logged in meets the step's refusal at its next press,
# before it sends anything, and keeps its work; it works again once the step has removed
# its mark.

# The sessions of the program: the private server's one account (`marvo`), and the
# people's own accounts on a company's server (those given one of the program's roles; the
# administrators who made the roles hold them to give, and are none of them).
PROGRAM_SESSIONS="(USER = 'marvo' OR USER IN (SELECT User FROM mysql.roles_mapping
    WHERE Role IN ('marvo_estacion', 'marvo_todos') AND Admin_option = 'N'))"

# wsrep_status NAME CLIENT...: a status variable of the server the client reaches; empty on
# a server that is no node of a cluster.
wsrep_status() {
  local name=$1
  shift
  "$@" --batch --skip-column-names -e "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS
      WHERE VARIABLE_NAME = '$name'"
}

# may_end_sessions CLIENT...: fails, having said why, when the administrator may not see
# (and so not end) the sessions of other accounts on the server the client reaches.
may_end_sessions() {
  local allowed
  allowed=$("$@" --batch --skip-column-names -e "SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES
      WHERE PRIVILEGE_TYPE = 'PROCESS'
        AND GRANTEE = CONCAT(CHAR(39), REPLACE(CURRENT_USER(), '@', CONCAT(CHAR(39), '@', CHAR(39))), CHAR(39))") || return 1
  if [ "$allowed" = 0 ]; then
    echo "marvo-db $cmd: the administrator may not see the sessions of other accounts (it lacks the right PROCESS), so those of the program could not be ended; nothing was changed" >&2
    return 1
  fi
  # The people's accounts are told by their roles, in the server's own tables.
  if ! "$@" --batch --skip-column-names -e "SELECT COUNT(*) FROM mysql.roles_mapping" >/dev/null; then
    echo "marvo-db $cmd: the administrator may not read the server's table of roles (mysql.roles_mapping), so the people's sessions could not be told; nothing was changed" >&2
    return 1
  fi
}

# reach_nodes CLIENT...: every other node of the cluster of the server named, into
# other_nodes ("host port" each), each reached as the administrator, before the step marks
# anything. Their addresses are those the cluster gives its clients
# (`wsrep_incoming_addresses`), or the nodes named with --node where the command names them
# (a node whose address for clients is left to the server gives "AUTO"). Fails, having said
# which node it could not reach and how to name it, when one is missing; the server named
# itself is told among them by its node's identity (`wsrep_gcomm_uuid`).
# all_configured_in SIZE CLIENT...: fails, having said why, when the nodes the server named
# is configured with (its `wsrep_cluster_address`) are more than the SIZE of the cluster it is
# in: the cluster's size counts only the nodes together with it, and a node stopped or cut off
# from them (a switch, a cable) would get neither the step's mark nor the end of its
# sessions, and its stations would write on.
all_configured_in() {
  local size=$1 address list=() n=0 entry on
  shift
  # A server that replicates nothing (wsrep_on OFF, as a node set aside for a move) is in no
  # cluster, whatever its configuration names.
  on=$("$@" --batch --skip-column-names -e "SELECT @@wsrep_on" 2>/dev/null) || return 0
  [ "$on" = 1 ] || return 0
  address=$("$@" --batch --skip-column-names -e "SELECT @@wsrep_cluster_address" 2>/dev/null) || return 0
  address=${address#gcomm://}
  address=${address%%\?*}
  IFS=, read -r -a list <<<"$address"
  for entry in "${list[@]}"; do [ -n "${entry// /}" ] && n=$((n + 1)); done
  [[ "$size" =~ ^[0-9]+$ ]] || size=1
  if [ "$n" -gt "$size" ]; then
    echo "marvo-db $cmd: the server named is configured with $n nodes (wsrep_cluster_address), and the cluster it is in has $size: a node is stopped or cut off from the others; start it or reconnect it and run the command again (a node taken out of the cluster for good is first taken out of wsrep_cluster_address on every node); nothing was changed" >&2
    return 1
  fi
}

other_nodes=()
nodes_reached=no
reach_nodes() {
  [ "$nodes_reached" = yes ] && return 0
  local size own state address addresses h p identity seen="" candidates=() list=() other=()
  other_nodes=()
  may_end_sessions "$@" || return 1
  size=$(wsrep_status WSREP_CLUSTER_SIZE "$@") || return 1
  all_configured_in "$size" "$@" || return 1
  if ! [[ "$size" =~ ^[0-9]+$ ]] || [ "$size" -le 1 ]; then
    nodes_reached=yes
    return 0
  fi
  own=$(wsrep_status WSREP_GCOMM_UUID "$@") || return 1
  state=$(wsrep_status WSREP_CLUSTER_STATE_UUID "$@") || return 1
  if [ ${#named_nodes[@]} -gt 0 ]; then
    for address in "${named_nodes[@]}"; do candidates+=("${address%:*} ${address##*:}"); done
  else
    addresses=$(wsrep_status WSREP_INCOMING_ADDRESSES "$@") || return 1
    IFS=, read -r -a list <<<"$addresses"
    for address in "${list[@]}"; do
      address=${address//[\[\]]/}
      [ -n "$address" ] || continue
      h=${address%:*} p=${address##*:}
      if [ "$h" = "$address" ] || [ "$h" = AUTO ] || ! [[ "$p" =~ ^[0-9]+$ ]]; then
        echo "marvo-db $cmd: the cluster has $size nodes, and a node gives its clients no address of its own (\"$address\": its wsrep_node_incoming_address is left to the server), so this command cannot reach it; name every other node of the cluster with --node HOST:PORT, at the address and port this machine reaches it by (--node db2.example.com:3306 --node db3.example.com:3306); nothing was changed" >&2
        return 1
      fi
      candidates+=("$h $p")
    done
  fi
  for address in "${candidates[@]}"; do
    h=${address% *} p=${address#* }
    other=(mariadb --no-defaults --protocol=TCP "${tls[@]}" --host="$h" --port="$p" --user="$admin")
    if ! identity=$(wsrep_status WSREP_GCOMM_UUID "${other[@]}") || [ -z "$identity" ]; then
      echo "marvo-db $cmd: the node $h:$p of the cluster could not be reached from here as $admin (the error above); name every other node with --node HOST:PORT, at the address and port this machine reaches it by; nothing was changed" >&2
      return 1
    fi
    if [ "$(wsrep_status WSREP_CLUSTER_STATE_UUID "${other[@]}")" != "$state" ]; then
      echo "marvo-db $cmd: $h:$p is no node of the cluster of the server named; nothing was changed" >&2
      return 1
    fi
    [ "$identity" = "$own" ] && continue
    [[ "$seen " == *" $identity "* ]] && continue
    may_end_sessions "${other[@]}" || return 1
    seen+=" $identity"
    other_nodes+=("$h $p")
  done
  if [ $((${#other_nodes[@]} + 1)) -lt "$size" ]; then
    echo "marvo-db $cmd: the cluster has $size nodes, and $((${#other_nodes[@]} + 1)) of them were reached (the server named and the nodes$([ ${#named_nodes[@]} -gt 0 ] && printf ' named with --node' || printf ' the cluster names')); name every other node with --node HOST:PORT; nothing was changed" >&2
    return 1
  fi
  nodes_reached=yes
}

# sessions_out_of MARKED CLIENT...: on one server, once the query MARKED prints 1 there (the
# step's mark has reached it), every session of the program's accounts on the database is
# ended, and the step waits until they are gone.
sessions_out_of() {
  local marked=$1 ids="" kills="" gone _
  shift
  for _ in $(seq 1 300); do
    [ "$("$@" --batch --skip-column-names -e "$marked")" = 1 ] && break
    sleep 0.2
  done
  [ "$("$@" --batch --skip-column-names -e "$marked")" = 1 ] || { echo "marvo-db $cmd: the mark did not reach the server" >&2; return 1; }
  ids=$("$@" --batch --skip-column-names -e \
    "SELECT ID FROM information_schema.PROCESSLIST WHERE $PROGRAM_SESSIONS AND DB = 'marvo' AND ID <> CONNECTION_ID()") || return 1
  [ -n "$ids" ] || return 0
  for _ in $ids; do kills+="KILL CONNECTION $_;"; done
  # A session that ended meanwhile is no error.
  "$@" --batch --force -e "$kills" 2>/dev/null || true
  for _ in $(seq 1 300); do
    gone=$("$@" --batch --skip-column-names -e \
      "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID IN ($(tr '\n' ',' <<<"$ids" | sed 's/,$//'))") || return 1
    [ "$gone" = 0 ] && return 0
    sleep 0.2
  done
  echo "marvo-db $cmd: the program's sessions did not end" >&2
  return 1
}

# sessions_out MARKED CLIENT...: the program's sessions ended on the server of CLIENT and on
# every other node of its cluster (reach_nodes), reached by TCP as the same administrator.
# Fails, having said where, when a server could not be reached or its sessions did not end.
sessions_out() {
  local marked=$1 node servers=1 other=()
  shift
  reach_nodes "$@" || return 1
  if ! sessions_out_of "$marked" "$@"; then
    echo "marvo-db $cmd: the sessions of the program's accounts could not be ended on the server named (the error above)" >&2
    return 1
  fi
  for node in "${other_nodes[@]}"; do
    other=(mariadb --no-defaults --protocol=TCP "${tls[@]}" --host="${node% *}" --port="${node#* }" --user="$admin")
    if ! sessions_out_of "$marked" "${other[@]}"; then
      echo "marvo-db $cmd: the sessions of the program's accounts could not be ended on the node ${node% *}:${node#* } of the cluster (the error above)" >&2
      return 1
    fi
    servers=$((servers + 1))
  done
  echo "marvo-db $cmd: the program's sessions on the database marvo ended on $servers server(s); a station's next press is refused until the $cmd ends"
}
