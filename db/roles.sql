-- The accounts of a company's server: each person logs into the server as himself, with one
-- of two roles, and the server holds who may do what.
--   marvo_estacion  what the screens of a user who is not "TODOS" read and write: no read of
--                   the stored passwords, no write to the users, their rights and boxes, the
--                   database's version, structure and restore mark, no deletion of the write
--                   marks but of those past their days, through marcas_escritura_viejas;
--   marvo_todos     that, and the users, their rights and boxes, the version, structure and
--                   restore tables, the old write marks; the accounts through cuenta_usuario.
-- A person's account is made, locked, renamed, dropped and given its role by the procedure
-- cuenta_usuario alone, from the person's row of `Usuarios`, as the locked account
-- 'marvo_cuentas'@'localhost' (no one logs in with it). The accounts it made are listed in
-- `cuentas_servidor`, which no role reads: no other account of the server is ever touched.
-- Loaded by `scripts/marvo-db roles` and by every move on a server that has the roles, after
-- db/reference.sql; loading it again changes nothing but the grants of new tables.
SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ZERO_DATE,NO_ZERO_IN_DATE,NO_ENGINE_SUBSTITUTION';

CREATE ROLE IF NOT EXISTS marvo_estacion;
CREATE ROLE IF NOT EXISTS marvo_todos;

-- The accounts this program made, with where they connect from, and whether the
-- administrator gave each a password (an account moved in with its user waits locked).
CREATE TABLE IF NOT EXISTS cuentas_servidor (
  usuario   VARCHAR(80)  NOT NULL,
  desde     VARCHAR(255) NOT NULL,
  con_clave CHAR(1)      NOT NULL DEFAULT '0',
  PRIMARY KEY (usuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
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
GRANT SELECT, INSERT, UPDATE, DELETE ON marvo.cuentas_servidor TO 'marvo_cuentas'@'localhost';
GRANT SELECT ON marvo.cuentas_acceso TO 'marvo_cuentas'@'localhost';
GRANT SELECT, DELETE ON marvo.marcas_escritura TO 'marvo_cuentas'@'localhost';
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
      WHEN t = 'marcas_escritura' THEN 'SELECT, INSERT'
      WHEN t = 'mensages' THEN 'SELECT (Cod_Mensage, Fecha_Envio, Emisor, Receptor, Estado, Fecha_Lectura), INSERT, UPDATE (Estado, Fecha_Lectura)'
      WHEN t = 'mensages_propios' THEN 'SELECT'
      ELSE 'SELECT, INSERT, UPDATE, DELETE' END;
    SET @todos = CASE
      WHEN t IN ('cuentas_servidor', 'cuentas_acceso') THEN NULL
      WHEN t = 'usuarios' THEN 'SELECT (Cod_Usuario, Usuario, Sucursal, Estado, Cod_Funcionario, Online), INSERT, UPDATE, DELETE'
      WHEN t = 'mensages' THEN 'SELECT (Cod_Mensage, Fecha_Envio, Emisor, Receptor, Estado, Fecha_Lectura), INSERT, UPDATE, DELETE'
      WHEN t IN ('mensages_propios', 'saldos_cuentas') THEN 'SELECT'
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
END//

-- cuenta_usuario(ANTERIOR, COD, CLAVE): the server account of user COD made to match his
-- row of `Usuarios`: made when missing (locked until it has a password), renamed from
-- ANTERIOR when his name changed, dropped when the row is gone, given the role of his scope,
-- and locked while the row says DESABILITADO or no password was given yet; CLAVE, the
-- server's hash of his new password ('*' and 40 hexadecimal digits) or NULL to keep it.
-- His sessions are ended when he is locked, dropped, renamed or given the other role (a
-- session keeps the role it opened with), the calling one excepted.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuenta_usuario(
  IN p_anterior VARCHAR(80), IN p_cod INT, IN p_clave VARCHAR(41))
  SQL SECURITY DEFINER
BEGIN
  DECLARE v_nombre VARCHAR(80) DEFAULT NULL;
  DECLARE v_sucursal VARCHAR(60) DEFAULT NULL;
  DECLARE v_estado CHAR(1) DEFAULT NULL;
  DECLARE v_desde VARCHAR(255) DEFAULT NULL;
  DECLARE v_con_clave CHAR(1) DEFAULT '0';
  DECLARE v_anterior VARCHAR(80) DEFAULT UPPER(TRIM(COALESCE(p_anterior, '')));
  DECLARE v_rol VARCHAR(20);
  DECLARE v_otro VARCHAR(20);
  DECLARE v_tenia INT DEFAULT 0;
  DECLARE v_terminar INT DEFAULT 0;
  IF p_clave IS NOT NULL AND p_clave NOT REGEXP '^\\*[0-9A-F]{40}$' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'LA CLAVE DE LA CUENTA NO ES UN HASH DEL SERVIDOR';
  END IF;
  SELECT UPPER(TRIM(Usuario)), Sucursal, Estado INTO v_nombre, v_sucursal, v_estado
    FROM marvo.Usuarios WHERE Cod_Usuario = p_cod;
  -- The account of his former name: renamed with him, or dropped with his row.
  IF v_anterior <> '' AND (v_nombre IS NULL OR v_nombre <> v_anterior) THEN
    SELECT desde INTO v_desde FROM marvo.cuentas_servidor WHERE usuario = v_anterior;
    IF v_desde IS NOT NULL THEN
      CALL cuenta_terminar(v_anterior);
      IF v_nombre IS NULL THEN
        SET @s = CONCAT('DROP USER IF EXISTS ', QUOTE(v_anterior), '@', QUOTE(v_desde));
        PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
        DELETE FROM marvo.cuentas_servidor WHERE usuario = v_anterior;
      ELSEIF EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v_nombre) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'EL NUEVO NOMBRE ES YA UNA CUENTA DEL SERVIDOR';
      ELSE
        SET @s = CONCAT('RENAME USER ', QUOTE(v_anterior), '@', QUOTE(v_desde), ' TO ', QUOTE(v_nombre), '@', QUOTE(v_desde));
        PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
        UPDATE marvo.cuentas_servidor SET usuario = v_nombre WHERE usuario = v_anterior;
      END IF;
    END IF;
  END IF;
  IF v_nombre IS NOT NULL AND v_nombre <> '' THEN
    SET v_desde = NULL;
    SELECT desde, con_clave INTO v_desde, v_con_clave FROM marvo.cuentas_servidor WHERE usuario = v_nombre;
    IF v_desde IS NOT NULL AND NOT EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v_nombre AND Host = v_desde) THEN
      -- Listed, but not on this server (a copy restored on another): made again.
      DELETE FROM marvo.cuentas_servidor WHERE usuario = v_nombre;
      SET v_desde = NULL, v_con_clave = '0';
    END IF;
    IF v_desde IS NULL THEN
      IF EXISTS (SELECT 1 FROM mysql.global_priv WHERE User = v_nombre) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ESTE NOMBRE ES YA UNA CUENTA DEL SERVIDOR QUE NO ES DEL SISTEMA';
      END IF;
      SELECT desde INTO v_desde FROM marvo.cuentas_acceso WHERE id = 1;
      SET v_desde = COALESCE(v_desde, '%');
      SET @s = CONCAT('CREATE USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' ACCOUNT LOCK');
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
      INSERT INTO marvo.cuentas_servidor (usuario, desde, con_clave) VALUES (v_nombre, v_desde, '0');
      SET v_con_clave = '0';
    END IF;
    IF p_clave IS NOT NULL THEN
      SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' IDENTIFIED BY PASSWORD ', QUOTE(p_clave));
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
      UPDATE marvo.cuentas_servidor SET con_clave = '1' WHERE usuario = v_nombre;
      SET v_con_clave = '1';
    END IF;
    IF v_sucursal = 'TODOS' THEN
      SET v_rol = 'marvo_todos', v_otro = 'marvo_estacion';
    ELSE
      SET v_rol = 'marvo_estacion', v_otro = 'marvo_todos';
    END IF;
    SELECT COUNT(*) INTO v_tenia FROM mysql.roles_mapping WHERE User = v_nombre AND Host = v_desde AND Role = v_otro;
    IF v_tenia > 0 THEN
      SET @s = CONCAT('REVOKE ', v_otro, ' FROM ', QUOTE(v_nombre), '@', QUOTE(v_desde));
      PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
      SET v_terminar = 1;
    END IF;
    SET @s = CONCAT('GRANT ', v_rol, ' TO ', QUOTE(v_nombre), '@', QUOTE(v_desde));
    PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    SET @s = CONCAT('SET DEFAULT ROLE ', v_rol, ' FOR ', QUOTE(v_nombre), '@', QUOTE(v_desde));
    PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    IF v_estado = '1' OR v_con_clave <> '1' THEN
      SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' ACCOUNT LOCK');
      SET v_terminar = 1;
    ELSE
      SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' ACCOUNT UNLOCK');
    END IF;
    PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
    IF v_terminar THEN CALL cuenta_terminar(v_nombre); END IF;
  END IF;
END//

-- The sessions of account NAME ended, the calling session excepted.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuenta_terminar(IN p_nombre VARCHAR(80))
  SQL SECURITY DEFINER
BEGIN
  DECLARE fin INT DEFAULT 0;
  DECLARE v_id BIGINT;
  DECLARE sesiones CURSOR FOR
    SELECT ID FROM information_schema.PROCESSLIST WHERE USER = p_nombre AND ID <> CONNECTION_ID();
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
END//

-- Every user of `Usuarios` given his account (the move of a database with users): the new
-- ones locked until the users screen gives them a password.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE cuentas_de_todos()
  SQL SECURITY DEFINER
BEGIN
  DECLARE fin INT DEFAULT 0;
  DECLARE v_cod INT;
  DECLARE usuarios CURSOR FOR SELECT Cod_Usuario FROM marvo.Usuarios WHERE TRIM(Usuario) <> '' ORDER BY Cod_Usuario;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fin = 1;
  OPEN usuarios;
  cada: LOOP
    FETCH usuarios INTO v_cod;
    IF fin THEN LEAVE cada; END IF;
    CALL cuenta_usuario(NULL, v_cod, NULL);
  END LOOP;
  CLOSE usuarios;
END//

-- A person's own new password (CLAVE, the server's hash of it), on his own account only.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' PROCEDURE clave_propia(IN p_clave VARCHAR(41))
  SQL SECURITY DEFINER
BEGIN
  DECLARE v_nombre VARCHAR(80) DEFAULT SUBSTRING_INDEX(USER(), '@', 1);
  DECLARE v_desde VARCHAR(255) DEFAULT NULL;
  IF p_clave IS NULL OR p_clave NOT REGEXP '^\\*[0-9A-F]{40}$' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'LA CLAVE DE LA CUENTA NO ES UN HASH DEL SERVIDOR';
  END IF;
  SELECT desde INTO v_desde FROM marvo.cuentas_servidor WHERE usuario = v_nombre;
  IF v_desde IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ESTA CUENTA NO ES DE UN USUARIO DEL SISTEMA';
  END IF;
  SET @s = CONCAT('ALTER USER ', QUOTE(v_nombre), '@', QUOTE(v_desde), ' IDENTIFIED BY PASSWORD ', QUOTE(p_clave));
  PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
  UPDATE marvo.cuentas_servidor SET con_clave = '1' WHERE usuario = v_nombre;
END//

-- The person's own account, when the session is one (NULL for any other account: the
-- administrator's, the private server's one account).
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' FUNCTION persona_de_la_sesion() RETURNS VARCHAR(80)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT usuario FROM marvo.cuentas_servidor WHERE usuario = SUBSTRING_INDEX(USER(), '@', 1));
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
-- A person who is not "TODOS" writes only his own row's login time.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' TRIGGER usuarios_de_la_cuenta BEFORE UPDATE ON Usuarios
FOR EACH ROW
BEGIN
  DECLARE v VARCHAR(80) DEFAULT persona_de_la_sesion();
  IF v IS NOT NULL AND OLD.Usuario <> v
     AND NOT EXISTS (SELECT 1 FROM marvo.Usuarios WHERE Usuario = v AND Sucursal = 'TODOS' AND Estado = '0') THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'SOLO UN USUARIO CON ALCANCE TODOS CAMBIA OTRO USUARIO';
  END IF;
END//

DELIMITER ;

-- A person reads the text and subject of his own messages only, sent or received; any other
-- account (the server's administrator) every message.
CREATE OR REPLACE DEFINER = 'marvo_cuentas'@'localhost' SQL SECURITY DEFINER VIEW mensages_propios AS
  SELECT Cod_Mensage, Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto, Fecha_Lectura FROM Mensages
   WHERE persona_de_la_sesion() IS NULL OR Receptor = persona_de_la_sesion() OR Emisor = persona_de_la_sesion();

CALL marvo_roles_conceder();
DROP PROCEDURE marvo_roles_conceder;
