-- The accounts of a company's server: each person logs into the server as himself, with one
-- of two roles, and the server holds who may do what.
--   marvo_estacion  what the screens of a user who is not "TODOS" read and write: no read of
--                   the stored passwords, no write to the users, their rights and boxes, the
--                   database's version, structure and restore mark, no deletion of the write
--                   marks but of those past their days (marcas_escritura_viejas), no read of
--                   another account's marks, no read or write of the record
--                   of writes;
--   marvo_todos     that, and the users, their rights and boxes, the version, structure and
--                   restore tables, the old write marks, a read of the record of writes; the
--                   accounts through cuenta_usuario.
-- What the roles may not forge the server writes itself, by triggers defined by
-- 'marvo_cuentas': the account of each write mark, and the record of who wrote what in the
-- money tables (`registro_escrituras`). A session whose account was locked, dropped,
-- renamed or moved out of "TODOS" since it opened (on a cluster, one the KILL of another
-- node did not reach) stores no mark and no money row, and the rows of the users and their
-- rights refuse it.
-- A person's account is made, locked, renamed, dropped and given its role by these procedures
-- alone, from the rows of `Usuarios`, as the locked account 'marvo_cuentas'@'localhost' (no
-- one logs in with it). The server itself is the list of the program's accounts: those that
-- hold one of the two roles (not to give: the administrators who give them are none of
-- them). No other account of the server is ever touched, and no table of the database
-- (which copies carry and restores replace) says which accounts are the program's.
-- Account names are compared as the server compares them, byte for byte: PENA and PEÑA are
-- two accounts.
-- Loaded by `scripts/marvo-db roles` and by every move on a server that has the roles, after
-- db/reference.sql; loading it again changes nothing but the grants of new tables.
SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE,NO_ENGINE_SUBSTITUTION,NO_AUTO_CREATE_USER';

CREATE ROLE IF NOT EXISTS marvo_estacion;
CREATE ROLE IF NOT EXISTS marvo_todos;

-- The people's passwords are kept by the ed25519 method: what the server stores is a public
-- key, and a login answers with a signature of the server's one-time challenge, so neither
-- a copy of the stored value nor a recorded login logs in. On a Galera cluster every node
-- loads the plugin in its configuration (it is not replicated): this loads it on the
-- server the roles are loaded on.
SET @s = IF((SELECT COUNT(*) FROM information_schema.PLUGINS WHERE PLUGIN_NAME = 'ed25519' AND PLUGIN_STATUS = 'ACTIVE') = 0,
            'INSTALL SONAME ''auth_ed25519''', 'DO 0');
PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;

-- The list of accounts an earlier release kept in the database: the server's own tables say it.
DROP TABLE IF EXISTS cuentas_servidor;
-- Where the stations connect from (`scripts/marvo-db roles --from`; '%': anywhere).
CREATE TABLE IF NOT EXISTS cuentas_acceso (
  id    TINYINT      NOT NULL DEFAULT 1,
  desde VARCHAR(255) NOT NULL DEFAULT '%',
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
INSERT IGNORE INTO cuentas_acceso (id, desde) VALUES (1, '%');

-- The account the procedures run as: locked, it only lends them its rights.
CREATE USER IF NOT EXISTS 'marvo_cuentas'@'localhost' ACCOUNT LOCK;
ALTER USER 'marvo_cuentas'@'localhost' ACCOUNT LOCK;
GRANT CREATE USER, CONNECTION ADMIN, PROCESS ON *.* TO 'marvo_cuentas'@'localhost';
-- Its default role of another account is written in the server's own tables.
GRANT SELECT, UPDATE ON mysql.* TO 'marvo_cuentas'@'localhost';
GRANT marvo_estacion TO 'marvo_cuentas'@'localhost' WITH ADMIN OPTION;
GRANT marvo_todos TO 'marvo_cuentas'@'localhost' WITH ADMIN OPTION;
GRANT SELECT ON marvo.Usuarios TO 'marvo_cuentas'@'localhost';
GRANT SELECT ON marvo.Movimientos TO 'marvo_cuentas'@'localhost';
GRANT SELECT ON marvo.Mensages TO 'marvo_cuentas'@'localhost';
-- The record of the money tables' writes, which its triggers write as this account, and the
-- marks a session reads of its own account.
GRANT SELECT ON marvo.Cuentas TO 'marvo_cuentas'@'localhost';
GRANT SELECT ON marvo.Cambio TO 'marvo_cuentas'@'localhost';
GRANT SELECT ON marvo.Chequeras TO 'marvo_cuentas'@'localhost';
GRANT SELECT ON marvo.control_viaticos TO 'marvo_cuentas'@'localhost';
GRANT SELECT ON marvo.control_vale_combustibles TO 'marvo_cuentas'@'localhost';
GRANT INSERT ON marvo.registro_escrituras TO 'marvo_cuentas'@'localhost';
GRANT SELECT, UPDATE (cuenta), DELETE ON marvo.marcas_escritura TO 'marvo_cuentas'@'localhost';
GRANT SELECT, UPDATE ON marvo.cuentas_acceso TO 'marvo_cuentas'@'localhost';
GRANT EXECUTE, TRIGGER ON marvo.* TO 'marvo_cuentas'@'localhost';

DELIMITER //

-- The grants of both roles, table by table, from nothing (a table a later release adds gets
-- its grants at the move that adds it).
CREATE OR REPLACE PROCEDURE marvo_roles_conceder()
  SQL SECURITY INVOKER
BEGIN
  DECLARE fin INT DEFAULT 0;
  DECLARE t VARCHAR(64);
  DECLARE habia INT;
  DECLARE tablas CURSOR FOR
    SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' ORDER BY TABLE_NAME;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fin = 1;
  -- The restore's mark comes and goes, and the login asks for it: its grants are given on a
  -- table made for the while, and outlive it.
  SELECT COUNT(*) INTO habia FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'marvo' AND TABLE_NAME = 'restauracion';
  CREATE TABLE IF NOT EXISTS marvo.restauracion (desde DATETIME NOT NULL, copia VARCHAR(1000) NOT NULL DEFAULT '')
    ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
  REVOKE ALL PRIVILEGES, GRANT OPTION FROM marvo_estacion;
  REVOKE ALL PRIVILEGES, GRANT OPTION FROM marvo_todos;
  OPEN tablas;
  cada: LOOP
    FETCH tablas INTO t;
    IF fin THEN LEAVE cada; END IF;
    SET @estacion = CASE
      WHEN t IN ('cuentas_servidor', 'cuentas_acceso') THEN NULL
      WHEN t = 'usuarios' THEN 'SELECT (Cod_Usuario, Usuario, Sucursal, Estado, Cod_Funcionario, Online), UPDATE (Online)'
      WHEN t IN ('usuario_permisos', 'usuarios_permisos_cajas', 'usuarios_permisos_depositos', 'version', 'estructura',
                 'restauracion', 'menu', 'saldos_cuentas') THEN 'SELECT'
      WHEN t = 'marcas_escritura' THEN 'INSERT (marca, hora, anulada)'
      WHEN t = 'marcas_propias' THEN 'SELECT'
      WHEN t = 'registro_escrituras' THEN NULL
      WHEN t = 'mensages' THEN 'SELECT (Cod_Mensage, Fecha_Envio, Emisor, Receptor, Estado, Fecha_Lectura), INSERT, UPDATE (Estado, Fecha_Lectura)'
      WHEN t = 'mensages_propios' THEN 'SELECT'
      ELSE 'SELECT, INSERT, UPDATE, DELETE' END;
    SET @todos = CASE
      WHEN t IN ('cuentas_servidor', 'cuentas_acceso') THEN NULL
      WHEN t = 'usuarios' THEN 'SELECT (Cod_Usuario, Usuario, Sucursal, Estado, Cod_Funcionario, Online), INSERT, UPDATE, DELETE'
      WHEN t = 'mensages' THEN 'SELECT (Cod_Mensage, Fecha_Envio, Emisor, Receptor, Estado, Fecha_Lectura), INSERT, UPDATE, DELETE'
      WHEN t IN ('mensages_propios', 'saldos_cuentas') THEN 'SELECT'
      WHEN t = 'marcas_escritura' THEN 'SELECT (hora), INSERT (marca, hora, anulada), DELETE'
      WHEN t = 'marcas_propias' THEN 'SELECT'
      WHEN t = 'registro_escrituras' THEN 'SELECT'
      ELSE 'SELECT, INSERT, UPDATE, DELETE' END;
    IF @estacion IS NOT NULL THEN
      SET @s = CONCAT('GRANT ', @estacion, ' ON marvo.`', t, '` TO marvo_estacion');
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    END IF;
    IF @todos IS NOT NULL THEN
      SET @s = CONCAT('GRANT ', @todos, ' ON marvo.`', t, '` TO marvo_todos');
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    END IF;
  END LOOP;
  CLOSE tablas;
  IF habia = 0 THEN DROP TABLE marvo.restauracion; END IF;
  GRANT EXECUTE ON PROCEDURE marvo.clave_propia TO marvo_estacion;
  GRANT EXECUTE ON PROCEDURE marvo.clave_propia TO marvo_todos;
  GRANT EXECUTE ON PROCEDURE marvo.cuenta_usuario TO marvo_todos;
  GRANT EXECUTE ON PROCEDURE marvo.marcas_escritura_viejas TO marvo_estacion;
  GRANT EXECUTE ON PROCEDURE marvo.marcas_escritura_viejas TO marvo_todos;
  GRANT EXECUTE ON FUNCTION marvo.cuenta_ajena TO marvo_todos;
  GRANT EXECUTE ON PROCEDURE marvo.cuenta_sin_clave TO marvo_todos;
  GRANT EXECUTE ON PROCEDURE marvo.cuenta_terminar_aqui TO marvo_todos;
END//

-- The host of the program's account NAME (one holding one of its roles), or NULL when the
-- server has none of that name.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' FUNCTION cuenta_del_sistema(p_nombre VARCHAR(80)) RETURNS VARCHAR(255)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT MIN(Host) FROM mysql.roles_mapping
           WHERE User = p_nombre COLLATE utf8mb4_bin AND Role IN ('marvo_estacion', 'marvo_todos') AND Admin_option = 'N');
END//

-- 1 when NAME (a login name, as its account would be named) is an account or a role of the
-- server that is not the program's: no user may have that name, nor an account made of it.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' FUNCTION cuenta_ajena(p_nombre VARCHAR(80)) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT UPPER(TRIM(COALESCE(p_nombre, '')));
  RETURN v <> '' AND cuenta_del_sistema(v) IS NULL
         AND EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v COLLATE utf8mb4_bin);
END//

-- The account of user COD made to match his row of `Usuarios`: made, locked, when he has
-- none; given the role of his scope (and not the other); locked while the row says
-- DESABILITADO or the account has no password yet, unlocked only once it has one. His
-- sessions are ended when he is locked or given the other role (a session keeps the role
-- it opened with), the calling one excepted. A name that is an account of the server that
-- is not the program's is refused. A row without a name has no account.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuenta_de_la_fila(IN p_cod INT)
  SQL SECURITY DEFINER
BEGIN
  DECLARE v_nombre VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT NULL;
  DECLARE v_sucursal VARCHAR(60) DEFAULT NULL;
  DECLARE v_estado CHAR(1) DEFAULT NULL;
  DECLARE v_desde VARCHAR(255) DEFAULT NULL;
  DECLARE v_priv LONGTEXT DEFAULT NULL;
  DECLARE v_rol VARCHAR(20);
  DECLARE v_otro VARCHAR(20);
  DECLARE v_bloquear INT;
  DECLARE v_terminar INT DEFAULT 0;
  DECLARE v_cambio INT DEFAULT 0;
  DECLARE v_creada INT DEFAULT 0;
  DECLARE v_lista LONGTEXT DEFAULT NULL;
  SELECT UPPER(TRIM(COALESCE(Usuario, ''))), Sucursal, Estado INTO v_nombre, v_sucursal, v_estado
    FROM marvo.Usuarios WHERE Cod_Usuario = p_cod;
  IF v_nombre IS NOT NULL AND v_nombre <> '' THEN
    SET v_desde = cuenta_del_sistema(v_nombre);
    IF v_desde IS NULL THEN
      IF cuenta_ajena(v_nombre) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ESTE NOMBRE ES YA UNA CUENTA DEL SERVIDOR QUE NO ES DEL SISTEMA';
      END IF;
      SELECT desde INTO v_desde FROM marvo.cuentas_acceso WHERE id = 1;
      SET v_desde = COALESCE(v_desde, '%');
      SET @s = CONCAT('CREATE USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' ACCOUNT LOCK');
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
      SET v_creada = 1;
    END IF;
    IF v_sucursal = 'TODOS' THEN
      SET v_rol = 'marvo_todos', v_otro = 'marvo_estacion';
    ELSE
      SET v_rol = 'marvo_estacion', v_otro = 'marvo_todos';
    END IF;
    -- The new role before the old one goes: the account is the program's at every moment.
    IF NOT EXISTS (SELECT 1 FROM mysql.roles_mapping WHERE User = v_nombre AND Host = v_desde AND Role = v_rol) THEN
      SET @s = CONCAT('GRANT ', v_rol, ' TO ', QUOTE(v_nombre), '@', QUOTE(v_desde));
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    END IF;
    IF EXISTS (SELECT 1 FROM mysql.roles_mapping WHERE User = v_nombre AND Host = v_desde AND Role = v_otro) THEN
      SET @s = CONCAT('REVOKE ', v_otro, ' FROM ', QUOTE(v_nombre), '@', QUOTE(v_desde));
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
      SET v_terminar = 1, v_cambio = 1;
    END IF;
    SELECT Priv INTO v_priv FROM mysql.global_priv WHERE User = v_nombre AND Host = v_desde;
    IF COALESCE(JSON_VALUE(v_priv, '$.default_role'), '') <> v_rol THEN
      SET @s = CONCAT('SET DEFAULT ROLE ', v_rol, ' FOR ', QUOTE(v_nombre), '@', QUOTE(v_desde));
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    END IF;
    -- Whether it has a password is the server's to say: the users screen gives it one.
    SET v_bloquear = v_estado = '1' OR COALESCE(JSON_VALUE(v_priv, '$.authentication_string'), '') = '';
    IF v_bloquear THEN
      IF COALESCE(JSON_VALUE(v_priv, '$.account_locked'), '0') <> '1' THEN
        SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' ACCOUNT LOCK');
        PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
        SET v_cambio = 1;
      END IF;
      SET v_terminar = 1;
    ELSEIF COALESCE(JSON_VALUE(v_priv, '$.account_locked'), '0') = '1' THEN
      SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' ACCOUNT UNLOCK');
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    END IF;
    IF v_terminar THEN
      SET v_lista = @cuentas_terminadas;
      CALL cuenta_terminar(v_nombre);
      -- An account locked before this step had its sessions ended by the step that locked
      -- it: it is not listed for the other nodes again at every later save of another user,
      -- only at a save of its own disabled user (@cuenta_del_paso: one made again after it
      -- was told lost). An account made now, or locked only while it waits for its first
      -- password, has no session anywhere.
      IF NOT v_cambio AND NOT (p_cod <=> @cuenta_del_paso AND v_estado = '1' AND NOT v_creada) THEN
        SET @cuentas_terminadas = v_lista;
      END IF;
    END IF;
  END IF;
END//

-- cuentas_de_todos(): every account of the program made to match every row of `Usuarios`,
-- the one step that every path runs (the users screen after each save, also one found
-- stored later; roles, move, restore, --create-admin). An account whose name is no user's
-- (its row deleted, renamed or not in a restored copy) is dropped, its sessions ended;
-- every user gets his account as cuenta_de_la_fila says. A user whose name is an account
-- of the server that is not the program's gets none, and the step goes on past him: the
-- names of such users are left in @cuentas_ajenas (NULL when there is none). Running it
-- again changes nothing.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuentas_de_todos()
  SQL SECURITY DEFINER
BEGIN
  DECLARE fin INT DEFAULT 0;
  DECLARE v_cod INT;
  DECLARE v_nombre VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;
  DECLARE v_desde VARCHAR(255);
  DECLARE usuarios CURSOR FOR SELECT Cod_Usuario, UPPER(TRIM(Usuario)) FROM marvo.Usuarios
    WHERE TRIM(COALESCE(Usuario, '')) <> '' ORDER BY Cod_Usuario;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fin = 1;
  SET @cuentas_ajenas = NULL;
  sobrantes: LOOP
    SET v_nombre = NULL;
    SELECT m.User, m.Host INTO v_nombre, v_desde FROM mysql.roles_mapping m
     WHERE m.Role IN ('marvo_estacion', 'marvo_todos') AND m.Admin_option = 'N'
       AND NOT EXISTS (SELECT 1 FROM marvo.Usuarios u
                        WHERE UPPER(TRIM(u.Usuario)) COLLATE utf8mb4_bin = m.User)
     ORDER BY m.User, m.Host LIMIT 1;
    IF v_nombre IS NULL THEN LEAVE sobrantes; END IF;
    SET fin = 0;
    CALL cuenta_terminar(v_nombre);
    SET @s = CONCAT('DROP USER ', QUOTE(v_nombre), '@', QUOTE(v_desde));
    PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
  END LOOP;
  SET fin = 0;
  OPEN usuarios;
  cada: LOOP
    FETCH usuarios INTO v_cod, v_nombre;
    IF fin THEN LEAVE cada; END IF;
    IF cuenta_ajena(v_nombre) THEN
      SET @cuentas_ajenas = CONCAT_WS(', ', @cuentas_ajenas, v_nombre);
    ELSE
      CALL cuenta_de_la_fila(v_cod);
    END IF;
  END LOOP;
  CLOSE usuarios;
END//

-- cuenta_usuario(ANTERIOR, COD, CLAVE): a save of user COD on the users screen reaches the
-- server: his account renamed from ANTERIOR (his name before the save) when his name
-- changed, given CLAVE (his new password as the login gives it, upper case, over the
-- station's verified TLS connection, kept by ed25519; NULL keeps it), and then every
-- account made to match every row (cuentas_de_todos). Its name is refused when it is an
-- account of the server that is not the program's.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuenta_usuario(
  IN p_anterior VARCHAR(80), IN p_cod INT, IN p_clave VARCHAR(255))
  SQL SECURITY DEFINER
BEGIN
  DECLARE v_nombre VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT NULL;
  DECLARE v_anterior VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT UPPER(TRIM(COALESCE(p_anterior, '')));
  DECLARE v_desde VARCHAR(255) DEFAULT NULL;
  DECLARE v_ocupado VARCHAR(255) DEFAULT NULL;
  CALL sesion_puede_guardar(1);
  -- The accounts whose sessions this step ends (cuenta_terminar), for the other nodes.
  SET @cuentas_terminadas = NULL, @cuenta_del_paso = p_cod;
  IF p_clave = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'LA CLAVE DE LA CUENTA NO PUEDE ESTAR VACIA';
  END IF;
  SELECT UPPER(TRIM(COALESCE(Usuario, ''))) INTO v_nombre FROM marvo.Usuarios WHERE Cod_Usuario = p_cod;
  -- His account under his former name follows him, unless another user holds that name now
  -- (the account is that user's then).
  IF v_nombre IS NOT NULL AND v_nombre <> '' AND v_anterior <> '' AND v_nombre <> v_anterior
     AND NOT EXISTS (SELECT 1 FROM marvo.Usuarios WHERE Cod_Usuario <> p_cod
                      AND UPPER(TRIM(Usuario)) COLLATE utf8mb4_bin = v_anterior) THEN
    SET v_desde = cuenta_del_sistema(v_anterior);
    IF v_desde IS NOT NULL THEN
      IF cuenta_ajena(v_nombre) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'EL NUEVO NOMBRE ES YA UNA CUENTA DEL SERVIDOR QUE NO ES DEL SISTEMA';
      END IF;
      -- An account of the new name is no other user's (the name is his): one left over.
      SET v_ocupado = cuenta_del_sistema(v_nombre);
      IF v_ocupado IS NOT NULL THEN
        CALL cuenta_terminar(v_nombre);
        SET @s = CONCAT('DROP USER ', QUOTE(v_nombre), '@', QUOTE(v_ocupado));
        PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
      END IF;
      CALL cuenta_terminar(v_anterior);
      SET @s = CONCAT('RENAME USER ', QUOTE(v_anterior), '@', QUOTE(v_desde), ' TO ', QUOTE(v_nombre), '@', QUOTE(v_desde));
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    END IF;
  END IF;
  IF v_nombre IS NOT NULL AND v_nombre <> '' THEN
    CALL cuenta_de_la_fila(p_cod);
    IF p_clave IS NOT NULL THEN
      SET v_desde = cuenta_del_sistema(v_nombre);
      SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' IDENTIFIED VIA ed25519 USING PASSWORD(', QUOTE(p_clave), ')');
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
      -- The statement held the password: it does not stay in the session.
      SET @s = NULL;
    END IF;
  END IF;
  CALL cuentas_de_todos();
END//

-- cuenta_sin_clave(COD): a new password of user COD was stored in his row but never reached
-- his account (the save was found stored later, its typed password gone with its press): the
-- account loses its old one and waits, locked, for the users screen to give it one.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuenta_sin_clave(IN p_cod INT)
  SQL SECURITY DEFINER
BEGIN
  DECLARE v_nombre VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT NULL;
  DECLARE v_desde VARCHAR(255) DEFAULT NULL;
  SELECT UPPER(TRIM(COALESCE(Usuario, ''))) INTO v_nombre FROM marvo.Usuarios WHERE Cod_Usuario = p_cod;
  SET v_desde = cuenta_del_sistema(v_nombre);
  IF v_desde IS NOT NULL THEN
    SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' IDENTIFIED BY ', QUOTE(''), ' ACCOUNT LOCK');
    PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    CALL cuenta_terminar(v_nombre);
  END IF;
END//

-- cuentas_desde(HOSTS): the stations connect from HOSTS from now on: every account of the
-- program moves there, and the accounts made later are made there.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuentas_desde(IN p_desde VARCHAR(255))
  SQL SECURITY DEFINER
BEGIN
  DECLARE v_nombre VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;
  DECLARE v_desde VARCHAR(255);
  UPDATE marvo.cuentas_acceso SET desde = p_desde WHERE id = 1;
  otras: LOOP
    SET v_nombre = NULL;
    SELECT User, Host INTO v_nombre, v_desde FROM mysql.roles_mapping
     WHERE Role IN ('marvo_estacion', 'marvo_todos') AND Admin_option = 'N' AND Host <> p_desde COLLATE utf8mb4_bin
     ORDER BY User, Host LIMIT 1;
    IF v_nombre IS NULL THEN LEAVE otras; END IF;
    CALL cuenta_terminar(v_nombre);
    SET @s = CONCAT('RENAME USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' TO ', QUOTE(v_nombre), '@', QUOTE(p_desde));
    PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
  END LOOP;
END//

-- The sessions of account NAME ended on this server, the calling session excepted. A node
-- of a cluster ends only its own (a KILL is not replicated): NAME is added to the list
-- @cuentas_terminadas (a JSON array) that the station's account step reads to end them on
-- every other node (cuenta_terminar_aqui).
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuenta_terminar(IN p_nombre VARCHAR(80))
  SQL SECURITY DEFINER
BEGIN
  DECLARE fin INT DEFAULT 0;
  DECLARE v_id BIGINT;
  DECLARE sesiones CURSOR FOR
    SELECT ID FROM information_schema.PROCESSLIST
     WHERE CAST(USER AS BINARY) = CAST(p_nombre AS BINARY) AND ID <> CONNECTION_ID();
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fin = 1;
  OPEN sesiones;
  cada: LOOP
    FETCH sesiones INTO v_id;
    IF fin THEN LEAVE cada; END IF;
    BEGIN
      -- A session that ended meanwhile is no error.
      DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
      SET @s = CONCAT('KILL CONNECTION ', v_id);
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    END;
  END LOOP;
  CLOSE sesiones;
  SET @cuentas_terminadas = JSON_ARRAY_APPEND(COALESCE(@cuentas_terminadas, '[]'), '$', p_nombre);
END//

-- cuenta_terminar_aqui(NAME): on this node, the sessions of the program's account NAME (or of
-- one no longer there: dropped or renamed) ended, as the account step ended them on its own
-- node; a "TODOS" person's session calls it on each other node of a cluster. The accounts of
-- the server that are not the program's are never touched, nor the server's own threads and
-- the clients still logging in, which the server names in lower case ("system user",
-- "unauthenticated user"): a person's account is named in upper case.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuenta_terminar_aqui(IN p_nombre VARCHAR(80))
  SQL SECURITY DEFINER
BEGIN
  DECLARE v_nombre VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT TRIM(COALESCE(p_nombre, ''));
  CALL sesion_puede_guardar(1);
  IF v_nombre = '' OR v_nombre <> UPPER(v_nombre)
     OR cuenta_del_sistema(v_nombre) IS NULL AND EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v_nombre) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ESTA CUENTA NO ES DE UN USUARIO DEL SISTEMA';
  END IF;
  CALL cuenta_terminar(v_nombre);
END//

-- The account name of the session: what the client logged in as, its whole text before the
-- last "@" (a host has none; a name may).
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' FUNCTION nombre_de_la_sesion() RETURNS VARCHAR(80)
  NO SQL SQL SECURITY DEFINER
BEGIN
  RETURN LEFT(USER(), CHAR_LENGTH(USER()) - CHAR_LENGTH(SUBSTRING_INDEX(USER(), '@', -1)) - 1);
END//

-- A person's own new password (CLAVE, as cuenta_usuario takes it), on his own account only.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE clave_propia(IN p_clave VARCHAR(255))
  SQL SECURITY DEFINER
BEGIN
  DECLARE v_nombre VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT nombre_de_la_sesion();
  DECLARE v_desde VARCHAR(255) DEFAULT NULL;
  CALL sesion_puede_guardar(0);
  IF p_clave IS NULL OR p_clave = '' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'LA CLAVE DE LA CUENTA NO PUEDE ESTAR VACIA';
  END IF;
  SET v_desde = cuenta_del_sistema(v_nombre);
  IF v_desde IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ESTA CUENTA NO ES DE UN USUARIO DEL SISTEMA';
  END IF;
  SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' IDENTIFIED VIA ed25519 USING PASSWORD(', QUOTE(p_clave), ')');
  PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
  -- The statement held the password: it does not stay in the session.
  SET @s = NULL;
END//

-- Whether a message's name may move from ANTES to DESPUES: away from a name that is no
-- user's (a rename's old name, a name taken by a new user: its old rows go aside), or aside
-- under a name no login has; never from a name put aside back to a user.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' FUNCTION nombre_de_mensage_movido(
  p_antes VARCHAR(60), p_despues VARCHAR(60)) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  IF p_despues LIKE ' #%' THEN RETURN 1; END IF;
  RETURN p_antes NOT LIKE ' #%' AND NOT EXISTS (SELECT 1 FROM marvo.Usuarios WHERE Usuario = p_antes);
END//

-- The person's own account, when the session is one (NULL for any other account: the
-- administrator's, the private server's one account).
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' FUNCTION persona_de_la_sesion() RETURNS VARCHAR(80)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v VARCHAR(80) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT nombre_de_la_sesion();
  RETURN IF(cuenta_del_sistema(v) IS NULL, NULL, v);
END//

-- Whether the session may still store: a person's while his row is enabled (and "TODOS",
-- when P_TODOS), another account's while the account is there. A session of an account
-- that was dropped or renamed since it opened may not.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' FUNCTION sesion_vigente(p_todos INT) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v VARCHAR(80) DEFAULT persona_de_la_sesion();
  IF v IS NULL THEN
    RETURN EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = nombre_de_la_sesion());
  END IF;
  RETURN EXISTS (SELECT 1 FROM marvo.Usuarios WHERE Usuario = v AND Estado = '0' AND (p_todos = 0 OR Sucursal = 'TODOS'));
END//
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE sesion_puede_guardar(IN p_todos INT)
  SQL SECURITY DEFINER
BEGIN
  IF NOT sesion_vigente(0) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'LA CUENTA DE ESTA SESION FUE DESABILITADA, ELIMINADA O CAMBIADA: YA NO PUEDE GUARDAR NADA';
  END IF;
  IF p_todos AND NOT sesion_vigente(1) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SOLO UN USUARIO CON ALCANCE TODOS CAMBIA LOS USUARIOS Y SUS PERMISOS';
  END IF;
END//

-- A write's mark is its account's: the server names the account, and a person deletes only
-- the marks older than the days they are kept (30, rt::db::kMarkDays: no write can still be
-- asked about them).
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER marcas_de_la_cuenta BEFORE INSERT ON marcas_escritura
FOR EACH ROW
BEGIN
  CALL sesion_puede_guardar(0);
  SET NEW.cuenta = nombre_de_la_sesion();
END//
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER marcas_de_la_cuenta_cambio BEFORE UPDATE ON marcas_escritura
FOR EACH ROW
BEGIN
  IF persona_de_la_sesion() IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'UNA MARCA DE ESCRITURA NO SE CAMBIA';
  END IF;
END//
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER marcas_de_la_cuenta_baja BEFORE DELETE ON marcas_escritura
FOR EACH ROW
BEGIN
  IF persona_de_la_sesion() IS NOT NULL AND (OLD.hora IS NULL OR OLD.hora >= NOW() - INTERVAL 30 DAY) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SOLO SE BORRAN LAS MARCAS DE ESCRITURA VIEJAS';
  END IF;
END//

-- One row of the record of writes: the session's account and where it connected from, the
-- server's time (UTC), the table, the row's key, what was done ('A' inserted, 'C' changed,
-- 'B' deleted) and the row's values before and after. A change that left the row as it was
-- is not recorded. A session that may no longer store stores nothing.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE registro_escritura(
  IN p_tabla VARCHAR(64), IN p_clave BIGINT, IN p_accion CHAR(1), IN p_antes LONGTEXT, IN p_despues LONGTEXT)
  SQL SECURITY DEFINER
BEGIN
  CALL sesion_puede_guardar(0);
  IF p_accion <> 'C' OR NOT (CAST(p_antes AS BINARY) <=> CAST(p_despues AS BINARY)) THEN
    INSERT INTO marvo.registro_escrituras (hora, cuenta, desde, tabla, clave, accion, antes, despues)
      VALUES (UTC_TIMESTAMP(6), nombre_de_la_sesion(), SUBSTRING_INDEX(USER(), '@', -1), p_tabla, p_clave,
              p_accion, p_antes, p_despues);
  END IF;
END//

-- The write marks past their 30 days (the program's kMarkDays), the oldest first, a bounded
-- batch a call: every person's program deletes them so while it runs, whatever his role,
-- and no one deletes a mark of fewer days.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE marcas_escritura_viejas()
  SQL SECURITY DEFINER
BEGIN
  DELETE FROM marvo.marcas_escritura WHERE hora < NOW() - INTERVAL 30 DAY ORDER BY hora LIMIT 1000;
END//

-- A row of the ledger written by a person names him or no one: never another user.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE movimiento_de_la_cuenta(IN p_usuario VARCHAR(60))
  SQL SECURITY DEFINER
BEGIN
  DECLARE v VARCHAR(80) DEFAULT persona_de_la_sesion();
  IF v IS NOT NULL AND p_usuario <> '' AND p_usuario <> v THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'UN MOVIMIENTO SOLO PUEDE LLEVAR EL USUARIO DE LA CUENTA QUE LO ESCRIBE';
  END IF;
END//
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER movimientos_de_la_cuenta BEFORE INSERT ON Movimientos
FOR EACH ROW CALL movimiento_de_la_cuenta(NEW.Usuario)//
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER movimientos_de_la_cuenta_cambio BEFORE UPDATE ON Movimientos
FOR EACH ROW BEGIN
  IF NEW.Usuario <> OLD.Usuario THEN CALL movimiento_de_la_cuenta(NEW.Usuario); END IF;
END//
-- A message a person sends names him as its sender.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER mensages_de_la_cuenta BEFORE INSERT ON Mensages
FOR EACH ROW
BEGIN
  DECLARE v VARCHAR(80) DEFAULT persona_de_la_sesion();
  IF v IS NOT NULL AND NEW.Emisor <> v THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'UN MENSAJE SOLO PUEDE LLEVAR COMO EMISOR EL USUARIO DE LA CUENTA QUE LO ENVIA';
  END IF;
END//
-- A person who is not "TODOS" (by his row as it is now, whatever role his session opened
-- with) writes only his own row's login time.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER usuarios_de_la_cuenta BEFORE UPDATE ON Usuarios
FOR EACH ROW
BEGIN
  DECLARE v VARCHAR(80) DEFAULT persona_de_la_sesion();
  IF v IS NOT NULL AND NOT sesion_vigente(1)
     AND (OLD.Usuario <> v OR NOT (NEW.Cod_Usuario <=> OLD.Cod_Usuario AND BINARY NEW.Usuario <=> BINARY OLD.Usuario
                                   AND BINARY NEW.Sucursal <=> BINARY OLD.Sucursal AND NEW.Password <=> OLD.Password
                                   AND NEW.Estado <=> OLD.Estado AND NEW.Cod_Funcionario <=> OLD.Cod_Funcionario)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SOLO UN USUARIO CON ALCANCE TODOS CAMBIA OTRO USUARIO';
  END IF;
END//
-- A message keeps its sender and recipient: a name changes only where it is no user's any
-- longer (the users screen's rename, the rows of a deleted user put aside under a name no
-- login has, with a leading space); and only its recipient marks it read or unread.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER mensages_de_la_cuenta_cambio BEFORE UPDATE ON Mensages
FOR EACH ROW
BEGIN
  DECLARE v VARCHAR(80) DEFAULT persona_de_la_sesion();
  IF (NEW.Emisor <> OLD.Emisor AND NOT nombre_de_mensage_movido(OLD.Emisor, NEW.Emisor))
     OR (NEW.Receptor <> OLD.Receptor AND NOT nombre_de_mensage_movido(OLD.Receptor, NEW.Receptor)) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'UN MENSAJE CONSERVA SU EMISOR Y SU RECEPTOR';
  END IF;
  IF v IS NOT NULL AND OLD.Receptor <> v
     AND NOT (NEW.Estado <=> OLD.Estado AND NEW.Fecha_Lectura <=> OLD.Fecha_Lectura) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SOLO EL RECEPTOR DE UN MENSAJE LO MARCA COMO LEIDO';
  END IF;
  IF v IS NOT NULL AND NOT (BINARY NEW.Mensage <=> BINARY OLD.Mensage AND BINARY NEW.Asunto <=> BINARY OLD.Asunto
                            AND NEW.Fecha_Envio <=> OLD.Fecha_Envio) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'UN MENSAJE ENVIADO NO SE CAMBIA';
  END IF;
END//

-- The triggers made from the tables as they are (this file is loaded again by every move,
-- so that a column a release adds is in the record too):
--   registro_<table>_alta/_cambio/_baja  the record of every write to a money table, with
--                                        every column of the row;
--   todos_<table>_alta/_cambio/_baja     the users' rows, their rights and boxes and the
--                                        menu, the version and the structure: written only
--                                        by a session whose person is "TODOS" and enabled
--                                        now (or by the server's administrator: the
--                                        administrator's steps);
--   vigente_<table>_alta/_cambio/_baja   every other table: written only by a session whose
--                                        account still stands as it was (a session that
--                                        outlived its person's disabling, deletion or
--                                        rename on another node of a cluster stores
--                                        nothing, whatever client it uses).
BEGIN NOT ATOMIC
  DECLARE fin INT DEFAULT 0;
  DECLARE t VARCHAR(64);
  DECLARE k VARCHAR(64);
  DECLARE nuevos LONGTEXT;
  DECLARE viejos LONGTEXT;
  DECLARE dinero CURSOR FOR
    SELECT LOWER(TABLE_NAME), COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE
     WHERE TABLE_SCHEMA = 'marvo' AND CONSTRAINT_NAME = 'PRIMARY' AND ORDINAL_POSITION = 1
       AND LOWER(TABLE_NAME) IN ('movimientos', 'cuentas', 'cambio', 'chequeras', 'control_viaticos',
                                 'control_vale_combustibles')
     ORDER BY TABLE_NAME;
  DECLARE derechos CURSOR FOR
    SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES
     WHERE TABLE_SCHEMA = 'marvo' AND LOWER(TABLE_NAME) IN ('usuarios', 'usuario_permisos', 'usuarios_permisos_cajas',
                                                            'usuarios_permisos_depositos', 'menu', 'version', 'estructura')
     ORDER BY TABLE_NAME;
  DECLARE resto CURSOR FOR
    SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES
     WHERE TABLE_SCHEMA = 'marvo' AND TABLE_TYPE = 'BASE TABLE'
       AND LOWER(TABLE_NAME) NOT IN ('movimientos', 'cuentas', 'cambio', 'chequeras', 'control_viaticos',
                                     'control_vale_combustibles', 'usuarios', 'usuario_permisos', 'usuarios_permisos_cajas',
                                     'usuarios_permisos_depositos', 'menu', 'version', 'estructura', 'marcas_escritura',
                                     'registro_escrituras', 'restauracion', 'saldos_cuentas')
     ORDER BY TABLE_NAME;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fin = 1;
  SET SESSION group_concat_max_len = 1048576;
  OPEN dinero;
  cada: LOOP
    FETCH dinero INTO t, k;
    IF fin THEN LEAVE cada; END IF;
    SELECT GROUP_CONCAT(QUOTE(COLUMN_NAME), ', NEW.`', COLUMN_NAME, '`' ORDER BY ORDINAL_POSITION SEPARATOR ', '),
           GROUP_CONCAT(QUOTE(COLUMN_NAME), ', OLD.`', COLUMN_NAME, '`' ORDER BY ORDINAL_POSITION SEPARATOR ', ')
      INTO nuevos, viejos
      FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'marvo' AND LOWER(TABLE_NAME) = t;
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `registro_', t,
      '_alta` AFTER INSERT ON `', t, '` FOR EACH ROW CALL registro_escritura(', QUOTE(t), ', NEW.`', k, '`, ''A'', NULL, ',
      'JSON_OBJECT(', nuevos, '))');
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `registro_', t,
      '_cambio` AFTER UPDATE ON `', t, '` FOR EACH ROW CALL registro_escritura(', QUOTE(t), ', NEW.`', k, '`, ''C'', ',
      'JSON_OBJECT(', viejos, '), JSON_OBJECT(', nuevos, '))');
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `registro_', t,
      '_baja` AFTER DELETE ON `', t, '` FOR EACH ROW CALL registro_escritura(', QUOTE(t), ', OLD.`', k, '`, ''B'', ',
      'JSON_OBJECT(', viejos, '), NULL)');
  END LOOP;
  CLOSE dinero;
  SET fin = 0;
  OPEN derechos;
  cada: LOOP
    FETCH derechos INTO t;
    IF fin THEN LEAVE cada; END IF;
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `todos_', t,
      '_alta` BEFORE INSERT ON `', t, '` FOR EACH ROW CALL sesion_puede_guardar(1)');
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `todos_', t,
      '_baja` BEFORE DELETE ON `', t, '` FOR EACH ROW CALL sesion_puede_guardar(1)');
    -- A person's own login time is written by his own session: usuarios_de_la_cuenta.
    IF t <> 'usuarios' THEN
      EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `todos_', t,
        '_cambio` BEFORE UPDATE ON `', t, '` FOR EACH ROW CALL sesion_puede_guardar(1)');
    END IF;
  END LOOP;
  CLOSE derechos;
  SET fin = 0;
  OPEN resto;
  cada: LOOP
    FETCH resto INTO t;
    IF fin THEN LEAVE cada; END IF;
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `vigente_', t,
      '_alta` BEFORE INSERT ON `', t, '` FOR EACH ROW CALL sesion_puede_guardar(0)');
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `vigente_', t,
      '_cambio` BEFORE UPDATE ON `', t, '` FOR EACH ROW CALL sesion_puede_guardar(0)');
    EXECUTE IMMEDIATE CONCAT('CREATE OR REPLACE DEFINER = ''marvo_cuentas''@''localhost'' TRIGGER `vigente_', t,
      '_baja` BEFORE DELETE ON `', t, '` FOR EACH ROW CALL sesion_puede_guardar(0)');
  END LOOP;
  CLOSE resto;
END//

DELIMITER ;

-- A person reads the text and subject of his own messages only, sent or received; any other
-- account (the server's administrator) every message.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' SQL SECURITY DEFINER VIEW mensages_propios AS
  SELECT Cod_Mensage, Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto, Fecha_Lectura FROM Mensages
   WHERE persona_de_la_sesion() IS NULL OR Receptor = persona_de_la_sesion() OR Emisor = persona_de_la_sesion();
-- A session reads the write marks of its own account only (and those of an earlier release,
-- which name none), also while their transactions run.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' SQL SECURITY DEFINER VIEW marcas_propias AS
  SELECT marca, hora, anulada FROM marcas_escritura WHERE cuenta IN (nombre_de_la_sesion(), '');

CALL marvo_roles_conceder();
DROP PROCEDURE marvo_roles_conceder;
